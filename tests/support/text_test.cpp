/*
 * Pins fixed-width text helpers, whose results keep to the width or the columns asked for.
 */
#include "support/text.hpp"

#include <gtest/gtest.h>

namespace pelmaridon {
namespace {

TEST(Text, JustifiesToAnExactWidth) {
  // Outer blanks go first, then the text is padded or cut at its end; pad_right keeps leading
  // blanks.
  EXPECT_EQ(right_justify("12.3    ", 8), "    12.3");
  EXPECT_EQ(right_justify(" abcdef", 3), "abc");
  EXPECT_EQ(right_justify("    ", 2), "  ");
  EXPECT_EQ(left_justify("  a b", 4), "a b ");
  EXPECT_EQ(pad_right("  a b", 4), "  a ");
}

TEST(Text, ColumnsStayInsideTheLine) {
  EXPECT_EQ(columns("abcdef", 2, 4), "bcd");
  EXPECT_EQ(columns("abcdef", 5, 40), "ef");
  EXPECT_EQ(columns("abcdef", 9, 16), "");
  EXPECT_EQ(columns("abcdef", 4, 2), "");
  // Columns count from 1, both ends included.
  EXPECT_EQ(columns("abcdef", -1, 1), "a");
}

}  // namespace
}  // namespace pelmaridon
