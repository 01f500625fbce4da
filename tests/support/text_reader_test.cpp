/*
 * Drives TextReader over short texts and scratch files and pins the values, the padding and the
 * wording of its errors. A test moves to a line with next_line, giving it a title, then takes
 * fields one after another from a column cursor; the errors repeat that title or the field's name,
 * with the line and columns reached. Texts in memory serve the tests of parsing, while those of
 * opening, line ends and the length bound go through real files in a ScratchDirectory.
 */
#include "support/text_reader.hpp"

#include <array>
#include <filesystem>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gmock/gmock.h>

#include "fixtures/error_message.hpp"
#include "fixtures/scratch_directory.hpp"

namespace pelmaridon {
namespace {

using ::testing::ElementsAre;

TEST(TextReader, ReadsFieldsByColumnAndPadsShortLines) {
  // After skip(8) each field is eight columns wide: 9-16 hold 12, 17-24 hold -1.5E+01, 25-32 end
  // in the first ON, and 33-34 hold the second, which is padded to eight.
  auto in = TextReader::from_text("a.npt", "LABEL         12-1.5E+01      ONON\n name.npt  \n");
  in.next_line("card").skip(8);
  EXPECT_EQ(in.integer("count"), 12);
  EXPECT_EQ(in.real("level"), -15.0);
  EXPECT_EQ(in.word("first"), "      ON");
  EXPECT_EQ(in.word("second"), "ON      ");
  // The line ended at column 34, so fields beyond it read as blanks: zero for a number, eight
  // blanks for a word.
  EXPECT_EQ(in.real("absent"), 0.0);
  EXPECT_EQ(in.word("absent"), "        ");
  // tab(9) goes back to the columns that gave 12; with two implied decimals the same digits read
  // as 12 / 100.
  EXPECT_EQ(in.tab(9).real("hundredths", 8, 2), 0.12);
  EXPECT_EQ(in.next_line("name").text("name", 72), " name.npt");
}

TEST(TextReader, TakesAnyLineEndAndRewinds) {
  const ScratchDirectory scratch;
  for (const char* contents : {"1\n\n3\n", "1\r\n\r\n3\r\n", "1\n\n3"}) {
    scratch.write("a.npt", contents);
    // The blanks after the name are no part of it: the file is found, and the message below names
    // it without them.
    TextReader in(scratch.directory(), "a.npt   ");
    for (int pass = 0; pass < 2; ++pass) {
      std::vector<int> values;
      while (!in.at_end()) values.push_back(in.next_line("row").integer("value"));
      EXPECT_THAT(values, ElementsAre(1, 0, 3));
      EXPECT_EQ(error_message([&] { in.next_line("row"); }),
                "a.npt, line 4, row: unexpected end of file");
      in.rewind();
    }
  }
}

TEST(TextReader, ListsTakeOnlyTheLinesTheyNeed) {
  auto in = TextReader::from_text("a.npt",
                                  "EMPTY\n"
                                  "FULL           1       2     999\n"
                                  "LONGER         1       2\n"
                                  "ignored        3\n"
                                  "BARE          ON     OFF\n"
                                  "      ON\n");
  // Two fields to a line. A longer list goes on to the next line, where the default indent passes
  // over eight columns, here those that hold "ignored".
  const Wrap pairs{.per_line = 2};
  // A count of 0 takes no further line, so FULL is still the next one; there a count of 2 leaves
  // 999 unread.
  EXPECT_THAT(in.next_line("empty").skip(8).reals("empty", 0, pairs), ElementsAre());
  EXPECT_THAT(in.next_line("full").skip(8).integers("full", 2, pairs), ElementsAre(1, 2));
  std::array<double, 3> longer{};
  in.next_line("longer").skip(8).reals("longer", longer, pairs);
  EXPECT_THAT(longer, ElementsAre(1.0, 2.0, 3.0));
  // With an indent of 0 the third word is read from column 1 of the continuation line.
  EXPECT_THAT(in.next_line("bare").skip(8).words("bare", 3, {.per_line = 2, .indent = 0}),
              ElementsAre("      ON", "     OFF", "      ON"));
  EXPECT_TRUE(in.at_end());
}

TEST(TextReader, AnAbsurdCountEndsAtTheEndOfTheFile) {
  auto in = TextReader::from_text("a.npt", "       1\n");
  // The count must not be trusted for memory up front: two billion doubles of 8 bytes are 16 GB,
  // while the file ends after one line.
  EXPECT_EQ(error_message([&] { in.next_line("list").reals("widths", 2'000'000'000); }),
            "a.npt, line 2, widths: unexpected end of file");
}

TEST(TextReader, ErrorsNameFileLineColumnsFieldAndText) {
  auto in = TextReader::from_text("a.npt", "header\n     1.5\tx\x01\n      -1\nlast\n");
  in.skip_lines(1, "header").next_line("row");
  // A field that fails still moves the cursor on: the next read starts at column 9, not at column
  // 1 again.
  EXPECT_EQ(error_message([&] { in.integer("count"); }),
            R"(a.npt, line 2, columns 1-8, count = "     1.5": expected a whole number)");
  // The message shows the field as read: the tab as \t, the control character as a question mark,
  // then five blanks that pad it to eight columns.
  EXPECT_EQ(error_message([&] { in.real("level"); }),
            R"(a.npt, line 2, columns 9-16, level = "\tx?     ": expected a finite number: )"
            "the field holds a tab, which is no blank; type blanks instead");

  in.next_line("row").real("depth");
  const Place depth = in.place();
  in.next_line("closing line");
  // No field has been read on this line yet, so the error names the line and its title without
  // columns.
  EXPECT_EQ(error_message([&] { in.require(false, "is not known"); }),
            "a.npt, line 4, closing line: is not known");
  EXPECT_EQ(error_message([&] { depth.reject("must be above 0"); }),
            R"(a.npt, line 3, columns 1-8, depth = "      -1": must be above 0)");
}

/// A pipe with no writer would hold open() for ever, and a device would feed the reader without
/// end: each is refused at once, by what it is.
TEST(TextReader, RefusesWhatIsNotAFile) {
  const ScratchDirectory scratch;
  scratch.write("folder/a.npt", "");
  ASSERT_EQ(::mkfifo(scratch.path("pipe.npt").c_str(), 0644), 0);
  // The link is followed: the refusal names the device it points to, not a link.
  std::filesystem::create_symlink("/dev/zero", scratch.path("zero.npt"));
  const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{.sun_family = AF_UNIX, .sun_path = {}};
  const std::string socket_path = scratch.path("socket.npt");
  ASSERT_LT(socket_path.size(), sizeof(address.sun_path));
  // copy writes no terminator; the zeroed sun_path supplies it, which is why the path must be
  // shorter than the array.
  socket_path.copy(address.sun_path, socket_path.size());
  // Binding is what creates the socket's entry in the directory.
  ASSERT_EQ(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);

  const auto opening = [&](const char* name) {
    return error_message([&] { const TextReader in(scratch.directory(), name); });
  };
  EXPECT_EQ(opening("b.npt"), "b.npt: the file does not exist");
  // The folder was written in small letters, so this also shows that a name is found whatever its
  // case.
  EXPECT_EQ(opening("FOLDER"), "FOLDER: the name is that of a folder, not of a file");
  EXPECT_EQ(opening("pipe.npt"), "pipe.npt: the name is that of a pipe (FIFO), not of a file");
  EXPECT_EQ(opening("zero.npt"), "zero.npt: the name is that of a character device, not of a file");
  EXPECT_EQ(opening("socket.npt"), "socket.npt: the name is that of a socket, not of a file");
  EXPECT_EQ(opening("    "), "the name of an input file is blank");
  ::close(socket);
}

TEST(TextReader, PassesOverTheMarkOfUtf8AndRefusesWhatIsNotPlainText) {
  using namespace std::string_literals;
  auto marked = TextReader::from_text("a.npt", "\xEF\xBB\xBF$ title\n\xEF\xBB\xBFsecond\n");
  EXPECT_EQ(marked.next_line("title").line(), "$ title");
  EXPECT_EQ(marked.next_line("text").line(), "\xEF\xBB\xBFsecond") << "a mark only begins a file";

  // The contents come as std::string made with the s suffix, because a plain literal would be cut
  // at its first zero byte. Skipping two lines puts the error on whichever of them is at fault.
  const auto error_of = [](const std::string& contents) {
    return error_message([&] { TextReader::from_text("a.npt", contents).skip_lines(2, "text"); });
  };
  const std::string utf16 = "the file is written in UTF-16";
  EXPECT_THAT(error_of("\xFE\xFF\0t\0i\0t\0l\0e\0\n"s),
              testing::HasSubstr("line 1, text: " + utf16));
  // Without a mark at the start, zeros alternating with letters are enough to tell UTF-16; the
  // lone zero in the next case is reported as a zero byte instead.
  EXPECT_THAT(error_of("title\n\0a\0b\0\n"s), testing::HasSubstr("line 2, text: " + utf16));
  EXPECT_THAT(error_of("title\nab\0cd\n"s),
              testing::HasSubstr("line 2, text: the line holds a zero byte, which no text has"));
}

/// A file without line ends is refused at its first line, not read whole into memory.
TEST(TextReader, RefusesALineLongerThanAnyInputHas) {
  const ScratchDirectory scratch;
  constexpr std::size_t longest = TextReader::longest_line;
  scratch.write("long.npt", std::string(longest, 'x') + "\nnext\n" + std::string(longest, 'x') +
                                "\r\n" + std::string(longest + 1, 'x') + "\n");
  scratch.write("endless.npt", "first\n");
  // Sparse: a thousand times the bound, and no line end, for nearly no disk.
  std::filesystem::resize_file(scratch.path("endless.npt"), 1000 * longest);

  TextReader in(scratch.directory(), "long.npt");
  EXPECT_EQ(in.next_line("row").line().size(), longest);
  EXPECT_EQ(in.next_line("row").line(), "next");
  EXPECT_EQ(in.next_line("row").line().size(), longest);
  EXPECT_EQ(error_message([&] { in.next_line("row"); }),
            "long.npt, line 4, row: the line is longer than " + std::to_string(longest) +
                " characters, which no input has");

  TextReader endless(scratch.directory(), "endless.npt");
  EXPECT_EQ(endless.next_line("heading").line(), "first");
  // The added bytes are zeros, yet the length is what gets reported: the bound stops the reading
  // before the content of the line is judged.
  EXPECT_EQ(error_message([&] { endless.next_line("row"); }),
            "endless.npt, line 2, row: the line is longer than " + std::to_string(longest) +
                " characters, which no input has");
}

}  // namespace
}  // namespace pelmaridon
