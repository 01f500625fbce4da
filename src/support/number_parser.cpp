#include "support/number_parser.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <utility>

#include "support/scanner.hpp"

namespace pelmaridon {
namespace {

/// Takes a sign: -1, +1, or 0 when there is none.
int take_sign(Scanner& scanner) {
  if (scanner.take("-")) return -1;
  return scanner.take("+") ? 1 : 0;
}

/// The value of a run of digits, held at a bound far beyond any int or exponent.
std::int64_t value_of(std::string_view digits) {
  constexpr std::int64_t bound = 1'000'000'000'000;
  std::int64_t value = 0;
  for (const char digit : digits) value = std::min(10 * value + (digit - '0'), bound);
  return value;
}

/// Takes the exponent that ends a real; 0 when there is none.
std::optional<std::int64_t> take_exponent(Scanner& scanner) {
  if (scanner.at_end()) return 0;
  const bool has_letter = scanner.take("EeDd");
  const int sign = take_sign(scanner);
  const std::string_view digits = scanner.take_digits();
  if ((!has_letter && sign == 0) || digits.empty() || !scanner.at_end()) return std::nullopt;
  return sign < 0 ? -value_of(digits) : value_of(digits);
}

/// The double nearest to digits x 10^power; nothing when that is too large.
std::optional<double> nearest_double(std::string digits, std::int64_t power) {
  digits.erase(0, digits.find_first_not_of('0'));
  if (digits.empty()) return 0.0;
  const bool below_one = std::ssize(digits) + power <= 0;

  digits.append("e").append(std::to_string(power));
  double value = 0.0;
  const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (result.ec == std::errc{}) return value;
  if (below_one) return 0.0;
  return std::nullopt;
}

}  // namespace

std::optional<int> parse_integer(std::string_view text) {
  Scanner scanner(text);
  if (scanner.at_end()) return 0;

  const int sign = take_sign(scanner);
  const std::string_view digits = scanner.take_digits();
  const std::int64_t value = sign < 0 ? -value_of(digits) : value_of(digits);
  if (digits.empty() || !scanner.at_end() || !std::in_range<int>(value)) return std::nullopt;
  return static_cast<int>(value);
}

std::optional<double> parse_real(std::string_view text, int implied_decimals) {
  Scanner scanner(text);
  if (scanner.at_end()) return 0.0;

  const int sign = take_sign(scanner);
  std::string digits(scanner.take_digits());
  std::int64_t decimals = implied_decimals;
  if (scanner.take(".")) {
    const std::string_view fraction = scanner.take_digits();
    digits += fraction;
    decimals = std::ssize(fraction);
  }
  const std::optional<std::int64_t> exponent = take_exponent(scanner);
  if (digits.empty() || !exponent) return std::nullopt;

  const std::optional<double> magnitude = nearest_double(std::move(digits), *exponent - decimals);
  if (!magnitude) return std::nullopt;
  return sign < 0 ? -*magnitude : *magnitude;
}

}  // namespace pelmaridon
