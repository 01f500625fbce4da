#include "support/input_warnings.hpp"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace pelmaridon {

std::string InputWarning::line() const {
  // A warning that names its places itself has none of its own.
  const std::string where = place.describe();
  return where.empty() ? reason : where + ": " + reason;
}

void InputWarnings::add(Place place, std::string_view reason) {
  warnings_.push_back({std::move(place), std::string(reason)});
}

void InputWarnings::add_once_per_file(std::string_view kind, Place place, std::string_view reason) {
  if (given_once_.insert(std::string(kind) + ' ' + place.file).second) {
    add(std::move(place), reason);
  }
}

void InputWarnings::withdraw(const InputWarning& warning) {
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

void InputWarnings::append(const InputWarnings& other) {
  warnings_.insert(warnings_.end(), other.warnings_.begin(), other.warnings_.end());
  likely_causes_.insert(likely_causes_.end(), other.likely_causes_.begin(),
                        other.likely_causes_.end());
  given_once_.insert(other.given_once_.begin(), other.given_once_.end());
}

}  // namespace pelmaridon
