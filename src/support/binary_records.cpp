/*
 * Writes and reads records that are cut into frames, each between two lengths. A writer is told
 * the record's length first and then takes its bytes in pieces of any size, opening and closing
 * frames as its counts run out. A reader checks a whole record in begin_record before read or skip
 * takes bytes from it, and both pass over frame boundaries unseen. Since next_record_ holds where
 * the following record starts, a record may be left partly read.
 */
#include "support/binary_records.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>

#include "support/error.hpp"

namespace pelmaridon {

static_assert(std::endian::native == std::endian::little,
              "records are written as they lie in memory");

void BinaryRecordWriter::write_length(std::size_t length, bool negated) {
  // Made signed before the sign is applied, as an unsigned length times -1 would wrap.
  const auto value = static_cast<std::int32_t>(length) * (negated ? -1 : 1);
  file_.write_bytes(std::as_bytes(std::span(&value, 1)));
}

void BinaryRecordWriter::begin_frame(bool first) {
  first_frame_ = first;
  left_in_frame_ = frame_length_ = std::min(left_in_record_, longest_frame_);
  // With frames of at most 4 bytes, a record of 10 gets the length pairs -4 and 4, -4 and -4, 2
  // and -2.
  write_length(frame_length_, frame_length_ < left_in_record_);
}

void BinaryRecordWriter::end_frame() {
  write_length(frame_length_, !first_frame_);
  if (left_in_record_ > 0) begin_frame(false);
}

void BinaryRecordWriter::begin_record(std::size_t length) {
  left_in_record_ = length;
  begin_frame(true);
  // An empty record gets no bytes that would make write close its frame.
  if (length == 0) end_frame();
}

void BinaryRecordWriter::write(std::span<const std::byte> bytes) {
  while (!bytes.empty() && left_in_record_ > 0) {
    const std::size_t count = std::min(bytes.size(), left_in_frame_);
    file_.write_bytes(bytes.first(count));
    bytes = bytes.subspan(count);
    // Lowered before end_frame, which begins another frame while this is above zero.
    left_in_record_ -= count;
    left_in_frame_ -= count;
    if (left_in_frame_ == 0) end_frame();
  }
}

BinaryRecordReader::BinaryRecordReader(const Directory& directory, std::string_view name)
    : name_(name), file_(directory.open_input(name)) {}

void BinaryRecordReader::reject(std::string_view reason) const {
  Place{.file = name_, .field = "record " + std::to_string(record_)}.reject(reason);
}

bool BinaryRecordReader::at_end() {
  // This leaves the current record, so a read after it needs begin_record first.
  file_->seekg(next_record_);
  const bool end = file_->peek() == std::istream::traits_type::eof();
  file_->clear();
  return end;
}

std::int64_t BinaryRecordReader::read_length() {
  std::int32_t value = 0;
  if (!file_->read(reinterpret_cast<char*>(&value), sizeof value))
    reject("the file ends too early");
  return value;
}

std::size_t BinaryRecordReader::begin_record() {
  ++record_;
  const std::streamoff start = next_record_;
  file_->seekg(start);
  std::size_t length = 0;
  for (bool first = true, more = true; more; first = false) {
    const std::int64_t leading = read_length();
    const std::int64_t size = std::abs(leading);
    file_->seekg(size, std::ios::cur);
    // Seeking past the end may succeed, so a cut-off frame shows only when its closing length is
    // read.
    if (read_length() != (first ? size : -size)) reject("its two lengths differ");
    length += size;
    more = leading < 0;
  }
  next_record_ = file_->tellg();
  file_->seekg(start);
  left_in_frame_ = std::abs(read_length());
  return length;
}

void BinaryRecordReader::read(std::span<std::byte> bytes) {
  while (!bytes.empty()) {
    if (left_in_frame_ == 0) {
      read_length();
      // Once the closing length is passed, standing at next_record_ means that no frame is left.
      if (file_->tellg() >= next_record_) reject("is too short");
      left_in_frame_ = std::abs(read_length());
    }
    const std::size_t count = std::min(bytes.size(), left_in_frame_);
    if (!file_->read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count))) {
      reject("cannot be read");
    }
    bytes = bytes.subspan(count);
    left_in_frame_ -= count;
  }
}

void BinaryRecordReader::skip(std::uint64_t count) {
  std::array<std::byte, 4096> discarded{};
  while (count > 0) {
    const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(count, discarded.size()));
    read(std::span(discarded).first(size));
    count -= size;
  }
}

}  // namespace pelmaridon
