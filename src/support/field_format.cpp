#include "support/field_format.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "support/number_parser.hpp"
#include "support/scanner.hpp"
#include "support/text.hpp"

namespace pelmaridon {
namespace {

using Form = FieldFormat::Form;

/// The largest width or count of digits that a print format may ask for.
constexpr int largest_count = 99;

/// A number before it is fitted into its field; nothing when no width could hold it.
using Rendering = std::optional<std::string>;

// Printing

/// The exact decimal value of a magnitude, rounded to nearest with ties to even.
std::string to_decimal(double magnitude, std::chars_format style, int decimals) {
  constexpr int whole_digits_of_largest_double = 309;
  std::array<char, whole_digits_of_largest_double + 1 + largest_count> buffer;
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude, style,
                                    std::clamp(decimals, 0, largest_count));
  return {buffer.data(), result.ptr};
}

/// A magnitude as 0.digits x 10^power. Zero has the power 1, like the other one-digit numbers.
struct Significand {
  std::string digits;
  int power;
};

Significand round_to_digits(double magnitude, int count) {
  const std::string text = to_decimal(magnitude, std::chars_format::scientific, count - 1);
  const std::size_t letter = text.find('e');
  std::string digits = text.substr(0, letter);
  std::erase(digits, '.');
  return {std::move(digits), parse_integer(text.substr(letter + 1)).value_or(0) + 1};
}

std::string with_sign(double value, const std::string& magnitude) {
  return value < 0.0 ? '-' + magnitude : magnitude;
}

std::string with_leading_zeros(const std::string& digits, int count) {
  return std::string(std::max(count - static_cast<int>(digits.size()), 0), '0') + digits;
}

std::string render_non_finite(double value, int width) {
  if (std::isnan(value)) return "NaN";
  const std::string in_full = with_sign(value, "Infinity");
  return width == 0 || std::ssize(in_full) <= width ? in_full : with_sign(value, "Inf");
}

std::string render_integer(double value, int min_digits) {
  const double whole = std::trunc(value);
  const std::string digits = to_decimal(std::abs(whole), std::chars_format::fixed, 0);
  return with_sign(whole, with_leading_zeros(digits, min_digits));
}

std::string render_fixed(double value, int decimals) {
  std::string text = to_decimal(std::abs(value), std::chars_format::fixed, decimals);
  if (decimals <= 0) text += '.';
  return with_sign(value, text);
}

Rendering render_power(int power, int exponent_digits) {
  const char sign = power < 0 ? '-' : '+';
  const std::string digits = std::to_string(std::abs(power));
  if (exponent_digits == 0 && digits.size() == 3) return sign + digits;

  const int count = exponent_digits == 0 ? 2 : exponent_digits;
  if (std::ssize(digits) > count) return std::nullopt;
  return std::string{'E', sign} + with_leading_zeros(digits, count);
}

Rendering render_exponent(double value, const FieldFormat& format) {
  const int leading = format.scaled ? 1 : 0;
  const auto [digits, power] = round_to_digits(std::abs(value), leading + format.digits);
  const Rendering tail = render_power(value == 0.0 ? 0 : power - leading, format.exponent_digits);
  if (!tail) return std::nullopt;
  const char first = format.scaled ? digits.front() : '0';
  return with_sign(value, std::string{first, '.'} + digits.substr(leading) + *tail);
}

/// Blanks stand in for the exponent of a value in fixed form, so that the digits line up.
Rendering render_general(double value, const FieldFormat& format) {
  const int power = round_to_digits(std::abs(value), format.digits).power;
  if (power < 0 || power > format.digits) return render_exponent(value, format);
  const int blanks = format.exponent_digits == 0 ? 4 : format.exponent_digits + 2;
  return render_fixed(value, format.digits - power).append(format.width == 0 ? 0 : blanks, ' ');
}

Rendering render(double value, const FieldFormat& format) {
  if (!std::isfinite(value)) return render_non_finite(value, format.width);
  switch (format.form) {
    case Form::integer:
      return render_integer(value, format.digits);
    case Form::fixed:
      return render_fixed(value, format.digits);
    case Form::exponent:
      return render_exponent(value, format);
    case Form::general:
      return render_general(value, format);
  }
  return std::nullopt;
}

/// Drops the zero before the point, unless it is the only digit.
void drop_leading_zero(std::string& text) {
  const std::size_t zero = text.starts_with('-') ? 1 : 0;
  if (text.compare(zero, 2, "0.") == 0 && trim_right(text).size() > zero + 2) text.erase(zero, 1);
}

std::string fit(Rendering text, int width) {
  if (text && width == 0) return *text;
  if (text && std::ssize(*text) == width + 1) drop_leading_zero(*text);
  if (text && std::ssize(*text) <= width) return std::string(width - text->size(), ' ') + *text;
  std::string asterisks(std::max(width, 1), '*');
  return asterisks;
}

// Parsing

/// Takes a count; nothing when there is none or it is too large.
std::optional<int> take_count(Scanner& scanner) {
  const std::string_view digits = scanner.take_digits();
  const std::optional<int> count = parse_integer(digits);
  if (digits.empty() || !count || *count > largest_count) return std::nullopt;
  return count;
}

/// Takes a count followed by a letter, such as "2X", with any comma after it.
std::optional<int> take_prefix(Scanner& scanner, std::string_view letter) {
  Scanner ahead = scanner;
  const std::optional<int> count = take_count(ahead);
  if (!count || !ahead.take(letter)) return std::nullopt;
  ahead.take(",");
  scanner = std::move(ahead);
  return count;
}

/// Takes the letters of the form.
bool take_form(Scanner& scanner, FieldFormat& format) {
  if (scanner.take("I")) {
    format.form = Form::integer;
  } else if (scanner.take("F")) {
    format.form = Form::fixed;
  } else if (scanner.take("G")) {
    format.form = Form::general;
  } else if (scanner.take("ED")) {
    format.form = Form::exponent;
    if (scanner.take("S")) format.scaled = true;
  } else {
    return false;
  }
  return true;
}

/// Takes the width, the digits and the digits of the exponent, as far as the form has them.
bool take_counts(Scanner& scanner, FieldFormat& format) {
  constexpr int missing = -1;
  format.width = take_count(scanner).value_or(missing);
  format.digits = format.form == Form::integer ? 1 : missing;
  if (scanner.take(".")) format.digits = take_count(scanner).value_or(missing);
  if (format.width == missing || format.digits == missing) return false;
  if (format.form == Form::integer || format.form == Form::fixed) return !format.scaled;

  if (scanner.take("E")) {
    format.exponent_digits = take_count(scanner).value_or(0);
    if (format.exponent_digits == 0) return false;
  }
  return format.digits > 0 || (format.scaled && format.form == Form::exponent);
}

}  // namespace

std::optional<FieldFormat> FieldFormat::parse(std::string_view text) {
  Scanner scanner(to_upper(text));
  if (!scanner.take("(")) return std::nullopt;

  FieldFormat format;
  format.margin = take_prefix(scanner, "X").value_or(0);
  const int scale = take_prefix(scanner, "P").value_or(0);
  format.scaled = scale == 1;
  scanner.take_digits();  // A repeat count means nothing to a single value.

  const bool valid =
      scale <= 1 && take_form(scanner, format) && take_counts(scanner, format) && scanner.take(")");
  if (!valid) return std::nullopt;
  return format;
}

std::string FieldFormat::describe() const {
  std::string text;
  switch (form) {
    case Form::integer:
      return 'I' + std::to_string(width) + (digits > 1 ? '.' + std::to_string(digits) : "");
    case Form::fixed:
      text = 'F';
      break;
    case Form::exponent:
      text = scaled ? "ES" : "E";
      break;
    case Form::general:
      text = 'G';
      break;
  }
  text += std::to_string(width) + '.' + std::to_string(digits);
  if (exponent_digits > 0) text += 'E' + std::to_string(exponent_digits);
  return text;
}

bool FieldFormat::has_digit_to_spare() const {
  switch (form) {
    case Form::integer:
      return false;
    case Form::fixed:
      return digits > 0;
    case Form::exponent:
      return digits > (scaled ? 0 : 1);
    case Form::general:
      return digits > 1;
  }
  return false;
}

std::string FieldFormat::print(double value) const {
  std::string fitted = fit(render(value, *this), width);
  // A lake of brine or a flood of record still has a value to show, only with fewer decimals.
  FieldFormat fewer = *this;
  while (width > 0 && reads_as_asterisks(fitted) && std::isfinite(value) &&
         fewer.has_digit_to_spare()) {
    --fewer.digits;
    fitted = fit(render(value, fewer), width);
  }
  return std::string(margin, ' ') + fitted;
}

}  // namespace pelmaridon
