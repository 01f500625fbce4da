/*
 * Checks that a record longer than the frame limit is written as several frames and read back as
 * one.
 */
#include "support/binary_records.hpp"

#include <gmock/gmock.h>

#include "fixtures/error_message.hpp"
#include "fixtures/scratch_directory.hpp"

namespace pelmaridon {
namespace {

using namespace std::string_literals;

TEST(BinaryRecords, ALongRecordIsCutIntoSignedFramesAndReadBackAsOne) {
  const ScratchDirectory files;
  OutputFile file = OutputFile::create(files.directory(), "records");
  BinaryRecordWriter writer(file, 3);
  for (const std::string& text : {"abcdefg"s, ""s, "xyz"s}) {
    writer.begin_record(text.size());
    writer.write(std::as_bytes(std::span(text)));
  }
  file.close();

  const std::string three = "\3\0\0\0"s;
  const std::string minus_three = "\xfd\xff\xff\xff";
  // With at most 3 bytes to a frame, "abcdefg" becomes abc, def and g. A negative length in front
  // means that more frames follow, and one behind means that others came before. The empty record
  // is a frame of two zero lengths.
  EXPECT_EQ(files.read("records"), minus_three + "abc" + three + minus_three + "def" + minus_three +
                                       "\1\0\0\0g\xff\xff\xff\xff"s + std::string(8, '\0') + three +
                                       "xyz" + three);

  BinaryRecordReader reader(files.directory(), "records");
  std::string text(5, ' ');
  EXPECT_EQ(reader.begin_record(), 7U);
  // Skipping 2 and reading 5 bytes crosses both cuts and uses up all 7.
  reader.skip(2);
  reader.read(std::as_writable_bytes(std::span(text)));
  EXPECT_EQ(text, "cdefg");
  EXPECT_EQ(error_message([&] { reader.skip(1); }), "records, record 1: is too short");
  EXPECT_EQ(reader.begin_record(), 0U);
  EXPECT_FALSE(reader.at_end());
  EXPECT_EQ(reader.begin_record(), 3U);
  EXPECT_TRUE(reader.at_end());
}

}  // namespace
}  // namespace pelmaridon
