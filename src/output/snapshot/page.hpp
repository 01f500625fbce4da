#pragma once

#include <string_view>

#include "support/record.hpp"

namespace pelmaridon {

/// Lines of labelled values, each begun by one call that reads like the line:
///
///     page.line(3, "Cloud cover =").fixed(CLOUD, 9, 2);
class Page {
 public:
  /// Begins a line with `indent` blanks and a text.
  Record& line(int indent, std::string_view text) {
    if (started_) record_.new_line();
    started_ = true;
    return record_.skip(indent).text(text);
  }

  /// Adds an empty line.
  Page& gap() {
    line(0, "");
    return *this;
  }

  const Record& record() const { return record_; }

 private:
  Record record_;
  bool started_ = false;
};

}  // namespace pelmaridon
