/*
 * Gathers warnings and turns them into lines of text. The index handed_over_ splits the list:
 * warnings before it have had their lines taken and stay as they are, while those after it can
 * still be counted up by add or removed by withdraw. Taking the lines moves the index to the end.
 */
#include "support/input_warnings.hpp"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

namespace pelmaridon {

std::string InputWarning::line() const {
  // A warning that names its places itself has none of its own.
  const std::string where = place.describe();
  std::string text = where.empty() ? reason : where + ": " + reason;
  if (places > 1) {
    text += " (the same in " + std::to_string(places) + " places of " + place.field +
            ", the first of them here and the last at line " + std::to_string(last.line);
    // A first column of 0 means that no columns are known, and only the line is named.
    if (last.first_column > 0) {
      text +=
          ", columns " + std::to_string(last.first_column) + '-' + std::to_string(last.last_column);
    }
    text += ')';
  }
  return text;
}

void InputWarnings::add(Place place, std::string_view reason) {
  latest_place_ = place;
  // Only a field with a name and a place can be told to be the same.
  if (!place.field.empty() && place.line > 0) {
    const auto same = [&](const InputWarning& given) {
      return given.place.file == place.file && given.place.field == place.field &&
             given.reason == reason;
    };
    // The search skips warnings handed over, whose text could no longer show a higher count.
    const auto given = std::find_if(warnings_.begin() + static_cast<std::ptrdiff_t>(handed_over_),
                                    warnings_.end(), same);
    if (given != warnings_.end()) {
      ++given->places;
      given->last = std::move(place);
      return;
    }
  }
  warnings_.push_back({std::move(place), std::string(reason)});
}

void InputWarnings::add_once_per_file(std::string_view kind, Place place, std::string_view reason) {
  // The insertion reports whether the key is new, so one step both checks and records it.
  if (given_once_.insert(std::string(kind) + ' ' + place.file).second) {
    add(std::move(place), reason);
  }
}

void InputWarnings::withdraw(const InputWarning& warning) {
  // Rendered before the removal, which moves elements about, as the argument may be one of them.
  // Comparing whole lines means that a warning which has since counted a second place no longer
  // matches.
  const std::string line = warning.line();
  const auto kept =
      std::remove_if(warnings_.begin() + static_cast<std::ptrdiff_t>(handed_over_), warnings_.end(),
                     [&](const InputWarning& given) { return given.line() == line; });
  warnings_.erase(kept, warnings_.end());
}

std::vector<std::string> InputWarnings::take_new_lines() {
  std::vector<std::string> lines;
  for (; handed_over_ < warnings_.size(); ++handed_over_) {
    lines.push_back(warnings_[handed_over_].line());
  }
  return lines;
}

// The warnings join at the end without being merged with equal ones here. The keys come too, so a
// kind already given for a file there is not given again here.
void InputWarnings::append(const InputWarnings& other) {
  warnings_.insert(warnings_.end(), other.warnings_.begin(), other.warnings_.end());
  likely_causes_.insert(likely_causes_.end(), other.likely_causes_.begin(),
                        other.likely_causes_.end());
  given_once_.insert(other.given_once_.begin(), other.given_once_.end());
}

}  // namespace pelmaridon
