#pragma once

#include <string>
#include <string_view>

namespace pelmaridon {

/// Takes a short text apart from the left, for grammars in which blanks mean nothing.
class Scanner {
 public:
  /// Copies the text without its blanks.
  explicit Scanner(std::string_view text) {
    for (const char c : text) {
      if (c != ' ') text_ += c;
    }
  }

  /// Whether all of the text has been taken.
  [[nodiscard]] bool at_end() const { return position_ == text_.size(); }

  /// Takes the next character if it is one of `choices`.
  bool take(std::string_view choices) {
    if (at_end() || choices.find(text_[position_]) == std::string_view::npos) return false;
    ++position_;
    return true;
  }

  /// Takes all digits that come next, perhaps none. The view lives as long as the scanner.
  std::string_view take_digits() {
    const std::size_t start = position_;
    while (!at_end() && text_[position_] >= '0' && text_[position_] <= '9') ++position_;
    return std::string_view(text_).substr(start, position_ - start);
  }

 private:
  std::string text_;
  std::size_t position_ = 0;
};

}  // namespace pelmaridon
