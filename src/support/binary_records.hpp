#pragma once

// A binary file of records. Each record is its bytes between two copies of their number, as 32-bit
// little-endian integers. One that is too long for that is cut into several such frames: a negative
// first length says that another frame follows, a negative last length that one came before.

#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "support/directory.hpp"
#include "support/output_file.hpp"

namespace pelmaridon {

inline constexpr std::size_t longest_binary_frame = 2'147'483'639;

class BinaryRecordWriter {
 public:
  explicit BinaryRecordWriter(OutputFile& file, std::size_t longest_frame = longest_binary_frame)
      : file_(file), longest_frame_(longest_frame) {}

  /// Begins a record, which ends by itself when `length` bytes have been written.
  void begin_record(std::size_t length);
  void write(std::span<const std::byte> bytes);

 private:
  void begin_frame(bool first);
  void end_frame();
  void write_length(std::size_t length, bool negated);

  OutputFile& file_;
  std::size_t longest_frame_;
  std::size_t left_in_record_ = 0;
  std::size_t left_in_frame_ = 0;
  std::size_t frame_length_ = 0;
  bool first_frame_ = true;
};

/// Every failure is an InputError that names the file and the record.
class BinaryRecordReader {
 public:
  BinaryRecordReader(const Directory& directory, std::string_view name);

  bool at_end();

  /// Goes to the next record, checks that all of it is there, and gives its length.
  std::size_t begin_record();

  /// The next bytes of the record.
  void read(std::span<std::byte> bytes);

  /// Passes over that many bytes of the record.
  void skip(std::uint64_t count);

  [[noreturn]] void reject(std::string_view reason) const;

 private:
  std::int64_t read_length();

  std::string name_;
  std::unique_ptr<std::istream> file_;
  int record_ = 0;
  std::streamoff next_record_ = 0;
  std::size_t left_in_frame_ = 0;
};

}  // namespace pelmaridon
