/*
 * Lays out lines in one string at a cursor, position_, that can stand before or past the end of
 * the text. Fixed-column numbers are printed by a FieldFormat, free-format items as bare words,
 * and both reach the line through text(value). On the way the record notes numbers that are not
 * finite or read as asterisks.
 */
#include "support/record.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "support/text.hpp"

namespace pelmaridon {

using Form = FieldFormat::Form;

Record& Record::text(std::string_view value) {
  // An empty text must not fill the columns skipped before it, or the line would gain trailing
  // blanks.
  if (value.empty()) return *this;
  if (text_.size() < position_ + value.size()) text_.resize(position_ + value.size(), ' ');
  position_ += value.copy(&text_[position_], value.size());
  return *this;
}

Record& Record::text(std::string_view value, int width) {
  const std::string_view kept = columns(value, 1, width);
  return repeat(' ', width - static_cast<int>(kept.size())).text(kept);
}

Record& Record::padded(std::string_view value, int width) { return text(pad_right(value, width)); }

Record& Record::repeat(char character, int count) {
  return text(std::string(std::max(count, 0), character));
}

Record& Record::integer(std::int64_t value, int width, int min_digits) {
  // A double holds every count up to 9e15 exactly.
  return number(static_cast<double>(value), {Form::integer, width, min_digits});
}

Record& Record::whole_part(double value, int width) {
  return number(value, {Form::integer, width, 1});
}

Record& Record::logical(bool value, int width) {
  return text(value ? "T" : "F", std::max(width, 1));
}

Record& Record::fixed(double value, int width, int decimals) {
  return number(value, {Form::fixed, width, decimals});
}

Record& Record::exponent(double value, int width, int decimals) {
  return number(value, {Form::exponent, width, decimals});
}

Record& Record::scaled_exponent(double value, int width, int decimals) {
  return number(value,
                {.form = Form::exponent, .width = width, .digits = decimals, .scaled = true});
}

Record& Record::general(double value, int width, int digits) {
  return number(value, {Form::general, width, digits});
}

Record& Record::number(double value, const FieldFormat& format) {
  if (!std::isfinite(value)) finite_ = false;
  const std::string printed = format.print(value);
  // Noted before the text is written, while position_ is still at the field's first column.
  if (format.width > 0 && reads_as_asterisks(printed)) {
    note_wide_value(format.margin, format.width,
                    format.unbounded().print(value) + " (" + format.describe() + ')');
  }
  return text(printed);
}

Record& Record::printed(std::string_view number, int width) {
  for (const std::string_view word : {"NaN", "Inf"}) {
    if (number.find(word) != std::string_view::npos) finite_ = false;
  }
  if (reads_as_asterisks(trim_right(number))) note_wide_value(0, width, "");
  return text(number, width);
}

void Record::note_wide_value(int offset, int width, std::string value) {
  // With 9 columns used, no offset and a width of 8, the field is columns 10 to 17.
  const int first = static_cast<int>(position_ - line_start_) + 1 + offset;
  wide_values_.push_back({first, first + width - 1, std::move(value), quantity_});
}

Record& Record::skip(int count) {
  position_ += std::max(count, 0);
  return *this;
}

Record& Record::tab(int column) {
  position_ = line_start_;
  return skip(column - 1);
}

Record& Record::new_line(int count) {
  if (count > 0) {
    // Goes at the end of the text, not at position_: after a move to the left the rest of the line
    // stays.
    text_.append(count, '\n');
    line_start_ = position_ = text_.size();
  }
  return *this;
}

Record& Record::item(std::string_view value) {
  const std::size_t used = position_ - line_start_;
  // With 120 columns used, an item of 11 characters ends at 132 and stays; one of 12 wraps. An
  // overlong item at a line's start makes no empty line.
  if (used > 0 && used + 1 + value.size() > free_line_width) new_line();
  return text(" ").text(value);
}

Record& Record::item(std::int64_t value) { return item(std::to_string(value)); }

Record& Record::item(double value) {
  if (!std::isfinite(value)) {
    finite_ = false;
    return item(FieldFormat{.width = 0}.print(value));
  }
  // The shortest form of a double takes at most 24 characters, so the conversion cannot run out of
  // room.
  std::array<char, 32> buffer;
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return item(to_upper({buffer.data(), result.ptr}));
}

// The literal needs the const char* overload: without it the pointer would convert to bool and
// recurse without end.
Record& Record::item(bool value) { return item(value ? "T" : "F"); }

}  // namespace pelmaridon
