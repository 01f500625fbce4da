#pragma once

namespace pelmaridon {

/// Decides which of a run of layer tables begin a new page, under the title of the run.
struct PageCounter {
  bool title_due = true;
  int lines = 0;  ///< an estimate of those on the page

  /// Counts in a table that may reach from layer KT to `layer_count`. True when it gets a title.
  bool begin_table(int KT, int layer_count) {
    constexpr int page_length = 72;
    constexpr int title_allowance = 14;
    constexpr int table_allowance = 11;
    const bool titled = title_due;
    if (titled) lines = layer_count - KT + title_allowance;
    lines += layer_count - KT + table_allowance;
    title_due = lines > page_length;
    return titled;
  }
};

}  // namespace pelmaridon
