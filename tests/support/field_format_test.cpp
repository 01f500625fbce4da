/*
 * Checks how Fortran edit descriptors are parsed and how values are printed with them. The tables
 * compare the whole text, so the blanks in it fix the width and the alignment too.
 */
#include "support/field_format.hpp"

#include <initializer_list>
#include <limits>

#include <gtest/gtest.h>

namespace pelmaridon {
namespace {

struct Case {
  const char* format;
  double value;
  const char* printed;
};

void expect_printed(std::initializer_list<Case> cases) {
  for (const auto& [text, value, printed] : cases) {
    const std::optional<FieldFormat> format = FieldFormat::parse(text);
    // A refused format leaves the function here, so the rows behind it are not tried.
    ASSERT_TRUE(format) << text;
    EXPECT_EQ(format->print(value), printed) << text << " of " << value;
  }
}

// Decimals are cut off, not rounded, and -0.9 becomes 0 without a sign. A number too wide for its
// field prints as stars, and width 0 takes as many columns as it needs.
TEST(FieldFormat, IntegerForm) {
  expect_printed({
      {"(I4)", 12.9, "  12"},
      {"(I4)", -0.9, "   0"},
      {"(I4)", -999.0, "-999"},
      {"(I4)", -1000.0, "****"},
      {"(I4)", 1e300, "****"},
      {"(I5.3)", -7.0, " -007"},
      {"(I0)", 12345678901.0, "12345678901"},
  });
}

TEST(FieldFormat, FixedForm) {
  expect_printed({
      {"(F8.2)", 12.345678, "   12.35"},
      {"(F8.2)", 2.675, "    2.67"},  // the double lies just below 2.675
      {"(F8.2)", 0.125, "    0.12"},  // an exact tie
      {"(F8.2)", -0.001, "   -0.00"},
      {"(F8.2)", -0.0, "    0.00"},
      {"(F8.2)", std::numeric_limits<double>::max(), "********"},
      {"(F6.0)", 12.6, "   13."},
      {"(F0.3)", -0.5, "-0.500"},
      {"(F0.1)", 12345.67, "12345.7"},
  });
}

// Rounding can raise the exponent: 0.99996 becomes 0.100E+01. An exponent of three digits takes
// the place of the E, unless the format sets its width, as E1 does, which cannot hold 11.
TEST(FieldFormat, ExponentForms) {
  expect_printed({
      {"(E10.3)", 12.3, " 0.123E+02"},
      {"(E10.3)", -0.00123, "-0.123E-02"},
      {"(E10.3)", 0.0, " 0.000E+00"},
      {"(E10.3)", 0.99996, " 0.100E+01"},
      {"(E8.1)", 260.0, " 0.3E+03"},
      {"(E10.3)", 9.9e98, " 0.990E+99"},
      {"(E10.3)", 1.23e99, " 0.123+100"},
      {"(E10.3)", -4.94e-324, "-0.494-323"},
      {"(E10.3E3)", 12.3, "0.123E+002"},
      {"(E10.3E1)", 1e10, "**********"},
      {"(ES15.8)", 123.456, " 1.23456000E+02"},
      {"(1PE10.3)", -0.099996, "-1.000E-01"},
      {"(1P,E9.2)", 0.0, " 0.00E+00"},
      {"(ES7.0)", 26.0, " 3.E+01"},
  });
}

// 0.09996 rounds to 0.100 and so gets the fixed form, while 999.6 rounds to 1000 and needs an
// exponent. The fixed form leaves four blanks where the exponent would be.
TEST(FieldFormat, GeneralFormChoosesAfterRounding) {
  expect_printed({
      {"(G10.3)", 0.0, "  0.00    "},
      {"(G10.3)", 0.0999, " 0.999E-01"},
      {"(G10.3)", 0.09996, " 0.100    "},
      {"(G10.3)", -12.345, " -12.3    "},
      {"(G10.3)", 99.96, "  100.    "},
      {"(G10.3)", 999.4, "  999.    "},
      {"(G10.3)", 999.6, " 0.100E+04"},
      {"(1PG10.3)", 1234.0, " 1.234E+03"},
  });
}

// 250000.123456 with five decimals needs 12 columns, so in 10 it keeps three. Stars come only when
// no decimals are left to drop: "12345678." still needs nine columns of eight.
TEST(FieldFormat, GivesUpDecimalsBeforeTheValue) {
  expect_printed({
      {"(F10.5)", 250000.123456, "250000.123"},
      {"(F5.2)", 99.996, "100.0"},
      {"(F8.3)", -12345.678, "-12345.7"},
      {"(F8.3)", 1234567.4, "1234567."},
      {"(F8.3)", 12345678.0, "********"},
      {"(F4.3)", 1.5, "1.50"},
      {"(G8.3)", -12.345, "-12.    "},
      {"(E8.3)", -12.3, "-.12E+02"},
      {"(E7.3)", 0.000123, ".12E-03"},
      {"(E5.3)", 0.000123, "*****"},
      {"(I4)", -1000.0, "****"},
  });
}

// "0.123E-01" needs nine columns and fits in eight without its zero. A zero in one column would
// leave only the point, so it prints a star.
TEST(FieldFormat, DropsTheLeadingZeroToFit) {
  expect_printed({
      {"(G8.3)", 0.0123, ".123E-01"},
      {"(G8.3)", 0.5, ".500    "},
      {"(E9.3)", -12.3, "-.123E+02"},
      {"(F4.2)", -0.5, "-.50"},
      {"(F1.0)", 0.0, "*"},
  });
}

// Infinity is spelled out where it fits: with its sign it needs nine columns, so eight get "-Inf".
TEST(FieldFormat, ValuesThatAreNotFinite) {
  constexpr double infinity = std::numeric_limits<double>::infinity();
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  expect_printed({
      {"(F8.2)", nan, "     NaN"},
      {"(I2)", nan, "**"},
      {"(G8.3)", infinity, "Infinity"},
      {"(F8.2)", -infinity, "    -Inf"},
      {"(E10.3)", -infinity, " -Infinity"},
      {"(F0.3)", infinity, "Infinity"},
  });
}

TEST(FieldFormat, ParsesLooseSpellings) {
  expect_printed({
      {" ( f 6.1) ", 1.0, "   1.0"},
      {"(1F6.1)", 1.0, "   1.0"},
      {"(2X,F3.1)", 100.0, "  ***"},
  });
}

// The text has to be one complete descriptor in brackets. E and G need at least one digit,
// although ES7.0 is taken above.
TEST(FieldFormat, RefusesBadFormats) {
  for (const char* text : {"", "F10.3", "(F10.3", "()", "(F10)", "(F.3)", "(F10.)", "(A10)",
                           "(E10.0)", "(G10.0)", "(E10.3E)", "(F-1.3)", "(F999.3)",
                           "(F9.99999999999)", "(2PE10.3)", "(1PF10.3)", "(%s%n)"}) {
    EXPECT_FALSE(FieldFormat::parse(text)) << text;
  }
}

}  // namespace
}  // namespace pelmaridon
