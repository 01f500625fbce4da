#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/model.hpp"
#include "output/page_counter.hpp"
#include "support/output_file.hpp"

namespace pelmaridon {

/// Writes the tables of one snapshot, a row for each layer, and breaks them into pages.
class LayerTables {
 public:
  static constexpr int cell_width = 10;

  /// The text of layer K in one column, at most `cell_width` characters.
  using CellText = std::function<std::string(int K, int column)>;

  /// The words of a date line before the Julian day, and after "hours".
  struct Caption {
    std::string_view day_text = "    Julian Date ";
    std::string tail;
  };

  /// Tables of `segments` in waterbody JW that reach down to `bottom_layer`.
  LayerTables(OutputFile& file, const Model& model, int JW, std::vector<int> segments,
              int bottom_layer);

  const std::vector<int>& segments() const { return segments_; }

  /// A whole table with a column for each segment, blank under its bed.
  void write_table(const Caption& caption, const CellText& cell);

  /// The same for numbers: `value(K, I)` in `format`.
  template <class Value>
  void write_table(const Caption& caption, const FieldFormat& format, const Value& value) {
    write_table(caption, [&](int K, int I) { return format.print(value(K, I)); });
  }

  /// Only the start of a table: the title, if a page begins here, and the date line.
  void begin_table(const Caption& caption);

  /// Only the rest: a line of column numbers, and the rows from the surface to `bottom_layer`.
  void write_rows(const std::vector<int>& columns, int bottom_layer, const CellText& cell);

  /// A line of any other kind.
  void write(const Record& line) { file_.write(line); }

 private:
  OutputFile& file_;
  const Model& model_;
  int KT_;
  int reference_segment_;
  std::vector<int> segments_;
  int bottom_layer_;
  std::string quantity_;  ///< of the table in hand, as its caption names it
  PageCounter pages_;
};

}  // namespace pelmaridon
