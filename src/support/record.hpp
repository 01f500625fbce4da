#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/field_format.hpp"
#include "support/wrap.hpp"

namespace pelmaridon {

/// A number too wide for its field, which therefore reads as asterisks.
struct WideValue {
  int first_column = 0;  ///< of the field in its line, counted from 1
  int last_column = 0;
  /// The number in full with its print format, such as "4916537.123 (F8.3)"; empty when the
  /// record was given the asterisks alone.
  std::string value;
  /// What it is, such as "Temperature, deg C"; empty when the writer does not say.
  std::string quantity;

  friend bool operator==(const WideValue&, const WideValue&) = default;
};

/// One or more lines of output, built from left to right by a chain that reads like the layout:
///
///     file.write(Record().text("JDAY = ").fixed(day, 10, 3).skip(2).integer(count, 8));
///
/// Numbers follow the rules of FieldFormat. A line ends at its last written character, so columns
/// that are only skipped leave no trailing blanks.
class Record {
 public:
  // Texts

  /// The text as it is.
  Record& text(std::string_view value);

  /// The text right-justified in `width` columns, or its first `width` characters. Trailing blanks
  /// count as part of it.
  Record& text(std::string_view value, int width);

  /// The text at the left of `width` columns, cut or filled with blanks.
  Record& padded(std::string_view value, int width);

  /// A character `count` times.
  Record& repeat(char character, int count);

  // Numbers. A width of 0 takes as many columns as the number needs.

  /// A whole number, filled with zeros to `min_digits`.
  Record& integer(std::int64_t value, int width = 0, int min_digits = 1);

  /// The whole part of a real. Unlike a cast, this is safe for any value.
  Record& whole_part(double value, int width = 0);

  /// "T" or "F", right-justified.
  Record& logical(bool value, int width = 1);

  /// 12.345; with no decimals, "12." with its point.
  Record& fixed(double value, int width, int decimals);

  /// 0.123E+02.
  Record& exponent(double value, int width, int decimals);

  /// 1.234E+01.
  Record& scaled_exponent(double value, int width, int decimals);

  /// Fixed form and four blanks from 0.1 up to 10^digits, exponent form otherwise.
  Record& general(double value, int width, int digits);

  /// A number in a format chosen at run time.
  Record& number(double value, const FieldFormat& format);

  /// A text that holds a number printed by a FieldFormat, placed like `text(value, width)`.
  Record& printed(std::string_view number, int width);

  /// Names what the numbers written after this are, for the note of one too wide for its field.
  Record& quantity(std::string_view name) {
    quantity_ = name;
    return *this;
  }

  // Position

  /// Moves `count` columns to the right.
  Record& skip(int count);

  /// Moves to a column of the current line, counted from 1. What is written after a move to the
  /// left replaces what stood there.
  Record& tab(int column);

  /// Ends the current line and begins another, `count` times.
  Record& new_line(int count = 1);

  /// Calls `write_item(record, i)` for i = `first` .. `last`, wrapping the items over lines:
  ///
  ///     .list(KT, KB, {.per_line = 12, .indent = 33}, [&](Record& r, int K) { r.integer(K, 7); })
  template <class WriteItem>
  Record& list(int first, int last, Wrap wrap, WriteItem write_item) {
    for (int i = first; i <= last; ++i) {
      if (wrap.breaks_after(i - first)) new_line().skip(wrap.indent);
      write_item(*this, i);
    }
    return *this;
  }

  /// Calls `write_item(record, i)` for i = `first` .. `last`, all on the current line.
  template <class WriteItem>
  Record& list(int first, int last, WriteItem write_item) {
    for (int i = first; i <= last; ++i) write_item(*this, i);
    return *this;
  }

  // Free format. Each item follows one blank, and a long record continues on further lines.

  /// The column that free-format lines do not pass, unless one item alone does.
  static constexpr int free_line_width = 132;

  /// A text, bare.
  Record& item(std::string_view value);
  Record& item(const char* value) { return item(std::string_view(value)); }

  /// A whole number.
  Record& item(int value) { return item(std::int64_t{value}); }
  Record& item(std::int64_t value);

  /// A real, in the fewest digits that read back as the same value.
  Record& item(double value);

  /// "T" or "F".
  Record& item(bool value);

  /// Every element of a range.
  template <class Range>
  Record& items(const Range& values) {
    for (const auto& value : values) item(value);
    return *this;
  }

  /// The lines, separated by "\n", without a line end after the last.
  [[nodiscard]] const std::string& str() const { return text_; }

  /// Whether every number in them is finite.
  [[nodiscard]] bool finite() const { return finite_; }

  /// The numbers that did not fit in their fields, in the order written.
  [[nodiscard]] const std::vector<WideValue>& wide_values() const { return wide_values_; }

 private:
  void note_wide_value(int offset, int width, std::string value);

  bool finite_ = true;
  std::string quantity_;
  std::vector<WideValue> wide_values_;
  std::string text_;
  std::size_t line_start_ = 0;  ///< index in text_ of column 1 of the current line
  std::size_t position_ = 0;    ///< index at which the next character goes; may lie past the end
};

}  // namespace pelmaridon
