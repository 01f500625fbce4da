#pragma once

#include <optional>
#include <string_view>

namespace pelmaridon {

/// Reads an optional sign and digits. Blanks anywhere are ignored, and blanks alone are 0.
/// Gives nothing for any other text, or for a number beyond the range of an int.
[[nodiscard]] std::optional<int> parse_integer(std::string_view text);

/// Reads an optional sign, digits with an optional point, and an optional exponent ("E5", "D-5"
/// or just "+5"). Blanks anywhere are ignored, and blanks alone are 0. Without a point, the last
/// `implied_decimals` digits are decimals. Gives nothing for any other text, so the result is
/// always finite; a number too small for a double is 0.
[[nodiscard]] std::optional<double> parse_real(std::string_view text, int implied_decimals = 0);

}  // namespace pelmaridon
