/*
 * Turns the place of a fault in an input file, and the reason for it, into the one-line message of
 * an InputError. Place::reject throws that error, whose constructor has the place described with
 * its unknown parts left out, and keeps place and reason apart for whoever catches it.
 */
#include "support/error.hpp"

#include <utility>

#include "support/text.hpp"

namespace pelmaridon {
namespace {

/// Keeps a message on one readable line, whatever a damaged file holds.
std::string printable(std::string_view text) {
  constexpr std::size_t longest = 80;
  // Blanks matter in a narrow field, but only pad a name in a wide one.
  constexpr std::size_t narrow = 16;
  if (text.size() > narrow) text = trim_right(text);
  std::string result;
  for (const char c : text.substr(0, longest)) {
    if (c == '\t') {
      result += "\\t";
    } else {
      // Without the cast, bytes from 0x80 up would be negative where char is signed, and letters
      // beyond ASCII would become question marks.
      const bool is_control = static_cast<unsigned char>(c) < ' ' || c == '\x7f';
      result += is_control ? '?' : c;
    }
  }
  // Measured after the trimming, so a short name padded to 200 columns gets no dots.
  if (text.size() > longest) result += "...";
  return result;
}

std::string message(const Place& place, std::string_view reason) {
  std::string text = place.describe();
  if (!text.empty()) text += ": ";
  return text.append(reason);
}

}  // namespace

std::string Place::describe() const {
  std::string result;
  const auto add = [&result](const std::string& part) {
    if (!result.empty() && !part.empty()) result += ", ";
    result += part;
  };

  add(file);
  if (line > 0) add("line " + std::to_string(line));
  if (first_column > 0) {
    add(last_column > first_column
            ? "columns " + std::to_string(first_column) + '-' + std::to_string(last_column)
            : "column " + std::to_string(first_column));
  }
  if (text.empty()) {
    add(field);
  } else {
    add((field.empty() ? "\"" : field + " = \"") + printable(text) + '"');
  }
  return result;
}

void Place::reject(std::string_view reason) const { throw InputError(*this, reason); }

// The base is initialised before the members, so the message is made before the place is moved
// from.
InputError::InputError(Place place, std::string_view reason)
    : RunError(message(place, reason)), place_(std::move(place)), reason_(reason) {}

}  // namespace pelmaridon
