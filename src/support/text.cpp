/*
 * Cuts, pads and formats text for fixed-width fields and messages. The trimming functions and the
 * column cut return views into the caller's characters, so those must outlive the result; the
 * others build new strings. Only the space counts as blank, so tabs stay.
 */
#include "support/text.hpp"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

namespace pelmaridon {

std::string_view trim_left(std::string_view text) {
  // An all-blank text gives npos, which substr would throw on; the minimum turns it into an empty
  // view.
  return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

std::string_view trim_right(std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  return text.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

std::string_view trim(std::string_view text) { return trim_left(trim_right(text)); }

std::string pad_right(std::string_view text, int width) {
  std::string result(text);
  result.resize(std::max(width, 0), ' ');
  return result;
}

std::string left_justify(std::string_view text, int width) { return pad_right(trim(text), width); }

std::string right_justify(std::string_view text, int width) {
  const std::size_t size = std::max(width, 0);
  const std::string_view kept = trim(text).substr(0, size);
  return std::string(size - kept.size(), ' ').append(kept);
}

std::string_view columns(std::string_view line, int first, int last) {
  // Cutting the end first keeps `first` counted from column 1: columns 3 to 5 of "abcd" give "cd".
  const std::string_view up_to_last = line.substr(0, std::max(last, 0));
  return up_to_last.substr(std::min<std::size_t>(std::max(first, 1) - 1, up_to_last.size()));
}

std::string to_upper(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return result;
}

std::string number_text(double value) {
  std::ostringstream text;
  text.precision(10);
  text << value;
  return text.str();
}

std::string three_figures_text(double value) {
  std::ostringstream text;
  // Negated so that NaN, too, is left to the stream.
  if (!(std::abs(value) >= 100)) {
    text.precision(3);
    text << value;
    return text.str();
  }
  // For 58949 the unit is 100, and 589 units print as "58900", without an exponent.
  const double unit = std::pow(10.0, std::floor(std::log10(std::abs(value))) - 2);
  text << std::fixed << std::setprecision(0) << std::round(value / unit) * unit;
  return text.str();
}

}  // namespace pelmaridon
