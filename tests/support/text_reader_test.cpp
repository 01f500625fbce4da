#include "support/text_reader.hpp"

#include <array>

#include <gmock/gmock.h>

#include "fixtures/error_message.hpp"
#include "fixtures/scratch_directory.hpp"

namespace pelmaridon {
namespace {

using ::testing::ElementsAre;

TEST(TextReader, ReadsFieldsByColumnAndPadsShortLines) {
  auto in = TextReader::from_text("a.npt", "LABEL         12-1.5E+01      ONON\n name.npt  \n");
  in.next_line("card").skip(8);
  EXPECT_EQ(in.integer("count"), 12);
  EXPECT_EQ(in.real("level"), -15.0);
  EXPECT_EQ(in.word("first"), "      ON");
  EXPECT_EQ(in.word("second"), "ON      ");
  EXPECT_EQ(in.real("absent"), 0.0);
  EXPECT_EQ(in.word("absent"), "        ");
  EXPECT_EQ(in.tab(9).real("hundredths", 8, 2), 0.12);
  EXPECT_EQ(in.next_line("name").text("name", 72), " name.npt");
}

TEST(TextReader, TakesAnyLineEndAndRewinds) {
  const ScratchDirectory scratch;
  for (const char* contents : {"1\n\n3\n", "1\r\n\r\n3\r\n", "1\n\n3"}) {
    scratch.write("a.npt", contents);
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
  const Wrap pairs{.per_line = 2};
  EXPECT_THAT(in.next_line("empty").skip(8).reals("empty", 0, pairs), ElementsAre());
  EXPECT_THAT(in.next_line("full").skip(8).integers("full", 2, pairs), ElementsAre(1, 2));
  std::array<double, 3> longer{};
  in.next_line("longer").skip(8).reals("longer", longer, pairs);
  EXPECT_THAT(longer, ElementsAre(1.0, 2.0, 3.0));
  EXPECT_THAT(in.next_line("bare").skip(8).words("bare", 3, {.per_line = 2, .indent = 0}),
              ElementsAre("      ON", "     OFF", "      ON"));
  EXPECT_TRUE(in.at_end());
}

TEST(TextReader, AnAbsurdCountEndsAtTheEndOfTheFile) {
  auto in = TextReader::from_text("a.npt", "       1\n");
  EXPECT_EQ(error_message([&] { in.next_line("list").reals("widths", 2'000'000'000); }),
            "a.npt, line 2, widths: unexpected end of file");
}

TEST(TextReader, ErrorsNameFileLineColumnsFieldAndText) {
  auto in = TextReader::from_text("a.npt", "header\n     1.5\tx\x01\n      -1\nlast\n");
  in.skip_lines(1, "header").next_line("row");
  EXPECT_EQ(error_message([&] { in.integer("count"); }),
            R"(a.npt, line 2, columns 1-8, count = "     1.5": expected a whole number)");
  EXPECT_EQ(error_message([&] { in.real("level"); }),
            R"(a.npt, line 2, columns 9-16, level = "\tx?     ": expected a finite number)");

  in.next_line("row").real("depth");
  const Place depth = in.place();
  in.next_line("closing line");
  EXPECT_EQ(error_message([&] { in.require(false, "is not known"); }),
            "a.npt, line 4, closing line: is not known");
  EXPECT_EQ(error_message([&] { depth.reject("must be above 0"); }),
            R"(a.npt, line 3, columns 1-8, depth = "      -1": must be above 0)");
}

TEST(TextReader, RefusesWhatIsNotAFile) {
  const ScratchDirectory scratch;
  scratch.write("folder/a.npt", "");
  const auto opening = [&](const char* name) {
    return error_message([&] { const TextReader in(scratch.directory(), name); });
  };
  EXPECT_EQ(opening("b.npt"), "b.npt: the file does not exist");
  EXPECT_EQ(opening("folder"), "folder: the file does not exist");
  EXPECT_EQ(opening("    "), "the name of an input file is blank");
}

}  // namespace
}  // namespace pelmaridon
