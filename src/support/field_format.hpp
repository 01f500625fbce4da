#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pelmaridon {

/// How one number is printed: right-justified in `width` columns, and rounded to nearest.
///
/// A number one column too wide drops the zero before its point; one that still does not fit
/// is printed with as many fewer digits after its point as it must, in the same columns, and
/// only one that does not fit even so fills the field with asterisks: 250000.12 in F10.5 reads
/// "250000.120", as in F10.3. A width of 0 takes as many columns as the number needs.
/// Values that are not finite read "NaN", "Infinity" or "-Infinity", or "Inf" and "-Inf" where
/// room is short.
struct FieldFormat {
  /// The forms, each with the print format that asks for it and its rendering of 12.345.
  enum class Form {
    integer,   ///< I8     12; truncated, with at least `digits` digits
    fixed,     ///< F8.1   12.3
    exponent,  ///< E10.3  0.123E+02; an exponent of three digits displaces the letter
    general,   ///< G10.3  12.3 and four blanks; exponent form outside 0.1 .. 10^digits
  };

  Form form = Form::fixed;
  int width = 10;
  int digits = 3;           ///< after the point; in the general form, significant digits
  bool scaled = false;      ///< the exponent form has a digit before its point: 1.234E+01
  int exponent_digits = 0;  ///< 0 for the usual two, or three when needed
  int margin = 0;           ///< blanks before the field, not counted in `width`

  /// Reads a print format such as "(F10.3)", in either case and with blanks anywhere: Iw, Iw.m,
  /// Fw.d, Ew.d, ESw.d or Gw.d; the last three with an optional "Ee" after them or "1P" before;
  /// all with an optional "nX," or repeat count before. D stands for E, and what follows the
  /// closing parenthesis is ignored. Gives nothing for any other text.
  [[nodiscard]] static std::optional<FieldFormat> parse(std::string_view text);

  /// The columns that a value takes, margin included.
  [[nodiscard]] int total_width() const { return margin + width; }

  /// The printed value.
  [[nodiscard]] std::string print(double value) const;

  /// Whether one digit fewer still leaves the form a number: a fixed form may give up all its
  /// decimals, the others keep one digit.
  [[nodiscard]] bool has_digit_to_spare() const;

  /// The print format that asks for this one, such as "F8.3", for messages.
  [[nodiscard]] std::string describe() const;

  /// The same form in as many columns as the value needs.
  [[nodiscard]] FieldFormat unbounded() const {
    FieldFormat any_width = *this;
    any_width.width = any_width.margin = 0;
    return any_width;
  }

  friend bool operator==(const FieldFormat&, const FieldFormat&) = default;
};

/// Whether a printed number is the asterisks of one that was too wide for its field. No number
/// that fits ends in one.
[[nodiscard]] inline bool reads_as_asterisks(std::string_view printed) {
  return printed.ends_with('*');
}

}  // namespace pelmaridon
