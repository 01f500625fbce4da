#pragma once

#include <string>
#include <string_view>

namespace pelmaridon {

/// The text without its leading blanks.
[[nodiscard]] std::string_view trim_left(std::string_view text);

/// The text without its trailing blanks.
[[nodiscard]] std::string_view trim_right(std::string_view text);

/// The text without leading and trailing blanks.
[[nodiscard]] std::string_view trim(std::string_view text);

/// Exactly `width` characters: the text, cut or filled with blanks at its end.
[[nodiscard]] std::string pad_right(std::string_view text, int width);

/// Exactly `width` characters: the trimmed text at the left, cut at its end when too long.
[[nodiscard]] std::string left_justify(std::string_view text, int width);

/// Exactly `width` characters: the trimmed text at the right, cut at its end when too long.
[[nodiscard]] std::string right_justify(std::string_view text, int width);

/// Columns `first` to `last` of a line, counted from 1, as far as the line has them.
[[nodiscard]] std::string_view columns(std::string_view line, int first, int last);

/// The text with its ASCII letters in upper case, whatever the locale.
[[nodiscard]] std::string to_upper(std::string_view text);

/// A number for a message: ten significant digits, without trailing zeros.
[[nodiscard]] std::string number_text(double value);

/// A size for a message, to three figures: for example "27.8" or "58900".
[[nodiscard]] std::string three_figures_text(double value);

}  // namespace pelmaridon
