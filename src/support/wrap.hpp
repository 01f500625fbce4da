#pragma once

namespace pelmaridon {

/// How a list runs over several lines, in an input or an output. The default is the usual input
/// list: nine fields a line after eight label columns.
struct Wrap {
  int per_line = 9;  ///< items on each line, the first line included
  int indent = 8;    ///< columns passed over at the start of each further line

  /// Whether the item that has `items_before` others before it begins a further line.
  [[nodiscard]] constexpr bool breaks_after(int items_before) const {
    return items_before > 0 && items_before % per_line == 0;
  }
};

}  // namespace pelmaridon
