/*
 * Builds printed lines by chained calls on Record and compares the text exactly, blanks included.
 * Calls write at a current position that skip and tab move, and new_line starts a line whose
 * columns count from 1 again. Beside the text a record keeps whether its numbers were finite and
 * which did not fit their fields.
 */
#include "support/record.hpp"

#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace pelmaridon {
namespace {

TEST(Record, LaysFieldsSideBySide) {
  Record numbers;
  numbers.text("day").fixed(1.5, 6, 2).integer(-7, 4).skip(1).integer(42).logical(true, 2);
  // general prints 1.0 as "1.00" and leaves four blanks where an exponent would stand; whole_part
  // drops the fraction, so 2.9 gives 2.
  numbers.exponent(12.3, 10, 3).scaled_exponent(12.3, 9, 2).whole_part(2.9, 2).general(1.0, 9, 3);
  EXPECT_EQ(numbers.str(), "day  1.50  -7 42 T 0.123E+02 1.23E+01 2 1.00    ");

  Record texts;
  texts.text("ab ", 5).text("cdefg", 2).padded("h", 3).padded("ijk", 2).repeat('*', 2);
  EXPECT_EQ(texts.str(), "  ab cdh  ij**");
}

TEST(Record, ALineEndsAtItsLastWrittenCharacter) {
  // Skipping only moves the position, and blanks appear once something is written beyond them. The
  // empty text writes nothing, so the five skipped columns vanish, while the one before "b" stays.
  EXPECT_EQ(Record().text("a").skip(5).text("").new_line(2).skip(1).text("b").tab(30).str(),
            "a\n\n b");
}

TEST(Record, TabsCountFromTheCurrentLineAndOverwrite) {
  Record record;
  // Tab 2 goes back to the "b"; " 1" replaces "bc", the skip leaves "d" standing, and "=" replaces
  // "e".
  record.text("first").new_line().text("abcdefgh").tab(2).integer(1, 2).skip(1).text("=");
  EXPECT_EQ(record.str(), "first\na 1d=fgh");
  EXPECT_EQ(record.new_line().tab(4).text("x").str(), "first\na 1d=fgh\n   x");
}

TEST(Record, ListsWrapOnlyWhenAnItemRemains) {
  const auto layers_to = [](int last) {
    const auto layer = [](Record& record, int K) { record.integer(K, 2); };
    return Record().text("K =").list(3, last, {.per_line = 2, .indent = 3}, layer).str();
  };
  // The range from 3 to 2 is empty and writes nothing.
  EXPECT_EQ(layers_to(2), "K =");
  EXPECT_EQ(layers_to(4), "K = 3 4");
  EXPECT_EQ(layers_to(7), "K = 3 4\n    5 6\n    7");
}

TEST(Record, FreeFormatItemsEachFollowABlank) {
  Record record;
  record.item("New date").item(2.5).item(3).item(false).item(std::string("x")).item(1e-30);
  record.item(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(record.str(), " New date 2.5 3 F x 1E-30 NaN");
}

TEST(Record, KnowsANumberThatIsNotFiniteFromWordsThatLookLikeOne) {
  constexpr double infinity = std::numeric_limits<double>::infinity();
  EXPECT_TRUE(Record().text("Infinity Lake").printed("N 0.25", 10).fixed(1e300, 4, 1).finite());
  // Two columns have no room for a word such as "Inf", so the answer must come from the value and
  // not from the printed text.
  EXPECT_FALSE(Record().fixed(infinity, 2, 0).finite());
  EXPECT_FALSE(Record().item(-infinity).finite());
  EXPECT_FALSE(Record().printed("P NaN", 10).finite());
}

TEST(Record, NotesEachNumberTooWideForItsFieldByItsColumns) {
  Record record;
  // 12.5 fills its five columns exactly and is not noted. On the second line the integer takes
  // columns 1 and 2, so the first field that overflows is 3 to 10.
  record.text("day").fixed(12.5, 5, 2).new_line().integer(7, 2).fixed(-12345678.9, 8, 3);
  record.number(0.000123, *FieldFormat::parse("(2X,E5.3)")).general(123456.0, 5, 2);
  record.printed("**********", 10).printed("   12.5", 10);
  EXPECT_EQ(record.str(), "day12.50\n 7********  ********************      12.5");
  const std::vector<WideValue> expected{
      {3, 10, "-12345678.900 (F8.3)"},
      {13, 17, "0.123E-03 (E5.3)"},  // the margin is no part of the field
      {18, 22, "0.12E+06 (G5.2)"},
      {23, 32, ""},  // printed elsewhere: only the asterisks are known
  };
  EXPECT_EQ(record.wide_values(), expected);
  // A number that fits once its leading zero is dropped or with fewer decimals, and one of any
  // width, are no loss.
  EXPECT_TRUE(
      Record().fixed(-0.5, 3, 1).fixed(-12345.678, 8, 3).integer(123456789).wide_values().empty());
}

}  // namespace
}  // namespace pelmaridon
