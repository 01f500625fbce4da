#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "support/directory.hpp"
#include "support/record.hpp"

namespace pelmaridon {

/// Is told of each number too wide for its field, as a file writes it.
class WideValueListener {
 public:
  WideValueListener() = default;
  WideValueListener(const WideValueListener&) = delete;
  WideValueListener& operator=(const WideValueListener&) = delete;
  virtual ~WideValueListener() = default;

  virtual void wide_value(const std::string& file, const WideValue& value) = 0;
};

/// A buffered output file, always one of the run's own: a symbolic link in its place, or a file
/// that has other links, is replaced and never written through. A failure to open, write, flush or
/// close throws a RunError that names the file. The destructor closes without reporting, so call
/// `close()` at a regular end: a full disk may show only then.
class OutputFile {
 public:
  /// A file that is not open, to be assigned later.
  OutputFile() = default;

  /// Opens a new, empty file in place of any that has the name.
  [[nodiscard]] static OutputFile create(const Directory& directory, std::string_view name);

  /// Opens a file to write after its end, creating it when it is missing. A name that it shares
  /// with another file becomes a copy of what it leads to.
  [[nodiscard]] static OutputFile append(const Directory& directory, std::string_view name);

  /// Writes after the end of the file open on `descriptor`, which it then owns; `name` is the
  /// file's in messages.
  [[nodiscard]] static OutputFile adopt(int descriptor, std::string_view name);

  /// Cuts the file to nothing, to be written from its start.
  void start_anew();

  /// Writes the record and a line end.
  void write(const Record& record);

  /// Writes the text and a line end; with no text, an empty line.
  void write_line(std::string_view text = {});

  /// Writes the bytes as they are.
  void write_bytes(std::span<const std::byte> bytes);

  /// Hands everything written so far to the operating system. Does nothing when not open.
  void flush();

  /// Flushes and closes. Does nothing when not open.
  void close();

  /// Throws a NumericalError if a record has held a number that is not finite.
  void require_finite() const;

  /// From now on each number too wide for its field is told to `listener`, which has to outlive
  /// the file; before, none is.
  void tell_wide_values_to(WideValueListener& listener) { listener_ = &listener; }

  /// Whether the file can be written to.
  [[nodiscard]] bool is_open() const { return file_ != nullptr; }

  /// The descriptor of the open file, which the file keeps; -1 when not open.
  [[nodiscard]] int descriptor() const { return file_ ? ::fileno(file_.get()) : -1; }

  /// The name under which the file was opened.
  [[nodiscard]] const std::string& name() const { return name_; }

 private:
  struct QuietClose {
    void operator()(std::FILE* file) const;
  };

  OutputFile(int descriptor, std::string_view name);

  [[noreturn]] void fail(std::string_view action) const;

  std::string name_;
  bool finite_ = true;
  WideValueListener* listener_ = nullptr;
  std::unique_ptr<std::FILE, QuietClose> file_;
};

}  // namespace pelmaridon
