/*
 * Feeds text to a TextReader and takes values from it through FreeRecord, which reads on over line
 * ends until its values are filled. The reader is shared: a record moves it along, and the caller
 * goes on from the line after. The last test reads back what Record wrote, so the two classes must
 * agree on the format.
 */
#include "support/free_record.hpp"

#include <array>
#include <cmath>
#include <utility>

#include <gmock/gmock.h>

#include "fixtures/error_message.hpp"
#include "support/record.hpp"

namespace pelmaridon {
namespace {

// Marks a variable that the record passed over: an omitted value leaves its variable as it was,
// and no input here contains this number.
constexpr double unchanged = -99.0;
using Three = std::array<double, 3>;

Three read_three(TextReader& in) {
  Three values{unchanged, unchanged, unchanged};
  FreeRecord record(in, "row");
  for (double& value : values) record.real("width", value);
  return values;
}

TEST(FreeRecord, SeparatesValuesAndLeavesTheNextLineAlone) {
  // In "1\n,2 3" the comma on the second line still belongs to the 1, so nothing is omitted; "1,\n
  // ,3" has two commas with only blanks between them, which omits the second value. "9*2" offers
  // more copies than are wanted and the rest are dropped. A slash ends the record, so "1/2 3" sets
  // only the first value.
  const std::pair<std::string, Three> cases[] = {
      {"1,2,3", {1, 2, 3}},
      {" 1\t2 , 3,4 and the rest", {1, 2, 3}},
      {"\n1\n\n2,\n3,", {1, 2, 3}},
      {"1\n,2 3", {1, 2, 3}},
      {"1,,3", {1, unchanged, 3}},
      {"1,\n ,3", {1, unchanged, 3}},
      {",2,,", {unchanged, 2, unchanged}},
      {"2*1.5D0 3", {1.5, 1.5, 3}},
      {"1 9*2", {1, 2, 2}},
      {"2*,3", {unchanged, unchanged, 3}},
      {"1/2 3", {1, unchanged, unchanged}},
      {"2*1, /", {1, 1, unchanged}},
  };
  for (const auto& [text, expected] : cases) {
    auto in = TextReader::from_text("a.csv", text + "\nnext\n");
    EXPECT_EQ(read_three(in), expected) << text;
    EXPECT_EQ(in.next_line("next").line(), "next") << text;
  }
}

TEST(FreeRecord, ReadsTextsBareOrQuoted) {
  // The repeat count also covers a quoted text, so three written items fill four strings. Within
  // quotes the comma, blank and slash are plain characters, and a doubled quote stands for one.
  auto in = TextReader::from_text("a.csv", R"(label,trout 2*"a, b/c" 'it''s',7)");
  std::array<std::string, 4> texts;
  int count = 0;
  FreeRecord record(in, "row");
  record.skip("label");
  for (std::string& text : texts) record.text("name", text);
  record.integer("count", count);
  EXPECT_THAT(texts, ::testing::ElementsAre("trout", "a, b/c", "a, b/c", "it's"));
  EXPECT_EQ(count, 7);
}

TEST(FreeRecord, ErrorsNameThePlace) {
  // Columns count from 1 within the line at fault: in "2, NaN" the word takes columns 4 to 6.
  const std::pair<const char*, const char*> cases[] = {
      {"1\n2, NaN", R"(a.csv, line 2, columns 4-6, width = "NaN": expected a finite number)"},
      {"1 2,", "a.csv, line 2, width: unexpected end of file"},
      {"", "a.csv, line 1, row: unexpected end of file"},
      {"1 '2", R"(a.csv, line 1, columns 3-4, width = "'2": the closing quote is missing)"},
      {"0*1", R"(a.csv, line 1, columns 1-3, width = "0*1": expected a repeat count)"},
  };
  for (const auto& [text, message] : cases) {
    auto in = TextReader::from_text("a.csv", text);
    EXPECT_THAT(error_message([&] { read_three(in); }), ::testing::StartsWith(message));
  }
}

TEST(FreeRecord, ReadsBackExactlyWhatARecordWrote) {
  std::vector<double> values;
  // The sign alternates and the size grows by nearly four decades a step, so the values cover both
  // signs and most of the exponent range.
  for (double value = 1e-300; std::abs(value) < 1e300; value *= -7777.7) values.push_back(value);

  auto in = TextReader::from_text("a.opt", Record().items(values).str());
  FreeRecord record(in, "values");
  for (const double written : values) {
    double read = 0.0;
    record.real("value", read);
    EXPECT_EQ(read, written);
    // Looks at the line that the value came from, so wrapped lines are checked as the reading
    // reaches them.
    EXPECT_TRUE(in.line().starts_with(' '));
    EXPECT_LE(in.line().size(), Record::free_line_width);
  }
}

}  // namespace
}  // namespace pelmaridon
