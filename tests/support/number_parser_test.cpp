/*
 * Runs parse_integer and parse_real over tables of short texts, those that give a value and those
 * that give nullopt. Blanks count for nothing wherever they stand, and a field of blanks alone is
 * zero rather than an error.
 */
#include "support/number_parser.hpp"

#include <limits>
#include <utility>

#include <gtest/gtest.h>

namespace pelmaridon {
namespace {

TEST(ParseInteger, IgnoresBlanksAndTakesTheWholeRange) {
  // The smallest int has a magnitude one above the largest, so it cannot be built as a positive
  // int and then negated.
  const std::pair<const char*, int> cases[] = {
      {"", 0},
      {"        ", 0},
      {"12      ", 12},
      {" - 1 2 3", -123},
      {"+007", 7},
      {"2147483647", std::numeric_limits<int>::max()},
      {"-2147483648", std::numeric_limits<int>::min()},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(parse_integer(text), value) << text;
}

TEST(ParseInteger, RefusesAllElse) {
  for (const char* text :
       {"1.", "1E2", "ON", "-", "+-1", "1-", "1\t", "2147483648", "99999999999999999999999"}) {
    EXPECT_EQ(parse_integer(text), std::nullopt) << text;
  }
}

TEST(ParseReal, GivesTheNearestDouble) {
  // An exponent may lack its letter: "0.123+100" is 0.123 times 10 to the 100th. A number too
  // small for a double becomes zero, even when its exponent would overflow an int.
  const std::pair<const char*, double> cases[] = {
      {"        ", 0.0},
      {"      12", 12.0},
      {"1 2 . 5 ", 12.5},
      {"-.1", -0.1},
      {"+5.", 5.0},
      {"1.5E2", 150.0},
      {"1.5d-2", 0.015},
      {"3D+2", 300.0},
      {"0.123+100", 1.23e99},
      {"000.00", 0.0},
      {"0E999", 0.0},
      {"1E-999", 0.0},
      {"1E-99999999999999999999", 0.0},
      {"1.7976931348623157E308", std::numeric_limits<double>::max()},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(parse_real(text), value) << text;
}

TEST(ParseReal, ImpliesDecimalsOnlyWithoutAPoint) {
  // With two implied decimals "125" is 1.25, and "125E1" is 1.25 times ten. A written point
  // overrides them.
  EXPECT_EQ(parse_real("     125", 2), 1.25);
  EXPECT_EQ(parse_real("      -7", 2), -0.07);
  EXPECT_EQ(parse_real("   125E1", 2), 12.5);
  EXPECT_EQ(parse_real("    125.", 2), 125.0);
}

TEST(ParseReal, RefusesAllThatIsNotAFiniteNumber) {
  // Too large is refused where too small was not: "1E309" has no finite double.
  for (const char* text : {"NaN", "Inf", "-infinity", "1E309", "1E99999999999999999999", ".", "-",
                           "E5", "1E", "1E+", "1.2.3", "1,5", "0x10", "1E2.0", "********"}) {
    EXPECT_EQ(parse_real(text), std::nullopt) << text;
  }
}

}  // namespace
}  // namespace pelmaridon
