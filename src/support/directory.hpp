#pragma once

#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "support/file_ledger.hpp"

namespace pelmaridon {

/// The directory of a run, against which all file names are resolved. The working directory of
/// the process is never changed, so several runs can share a process.
///
/// Trailing blanks are not part of a file name.
class Directory {
 public:
  explicit Directory(std::string path = ".");

  /// The directory as it was given.
  [[nodiscard]] const std::string& path() const { return path_; }

  /// The path of an existing file. Cases travel between operating systems, so a name that is not
  /// found as written is tried with "\" as a separator and without regard to case.
  [[nodiscard]] std::optional<std::string> find_input(std::string_view name) const;

  /// An input that the run is about to read, open, and noted in the ledger. Throws an InputError
  /// that names the file when it is missing or is no regular file (a pipe, a device, a socket or
  /// a folder, which could hang the run or feed it without end).
  [[nodiscard]] std::unique_ptr<std::istream> open_input(std::string_view name) const;

  /// Whether `find_input` finds the file.
  [[nodiscard]] bool has_input(std::string_view name) const;

  /// The path at which to write a file. Its folders are found as for an input; its own name stays
  /// as written.
  [[nodiscard]] std::string output_path(std::string_view name) const;

  /// Deletes an output file, or a link in its place, if there is one. Throws RunError when it
  /// cannot.
  void remove_output(std::string_view name) const;

  /// The name as the search for inputs compares it: "\" as "/", in capitals, no trailing blanks.
  [[nodiscard]] static std::string comparable_name(std::string_view name);

  /// What the run has read and where its files are named; shared by all copies of the directory.
  [[nodiscard]] FileLedger& ledger() const { return *ledger_; }

 private:
  std::string path_;
  std::shared_ptr<FileLedger> ledger_ = std::make_shared<FileLedger>();
};

}  // namespace pelmaridon
