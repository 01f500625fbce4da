/*
 * Writes tables with a row for each layer and a column for each segment, or for whatever numbers
 * the caller passes. A caller either uses write_table or calls begin_table and then write_rows, in
 * that order, because the rows take their quantity name from the last caption. Cells are fetched
 * one by one from a function of layer and column.
 */
#include "output/snapshot/layer_tables.hpp"

#include <utility>

#include "output/day_field.hpp"
#include "output/listed_segments.hpp"
#include "output/value_list.hpp"
#include "support/text.hpp"

namespace pelmaridon {
namespace {

/// The "1" in the first column tells a line printer to begin a new page.
Record page_title(const OutputLabels& labels) {
  Record title;
  for (const int n : labels.title_lines.numbers()) {
    title.text(n == 1 ? "1" : " ").text(labels.title_lines(n)).new_line();
  }
  return title;
}

}  // namespace

LayerTables::LayerTables(OutputFile& file, const Model& model, int JW, std::vector<int> segments,
                         int bottom_layer)
    : file_(file),
      model_(model),
      KT_(model.waterbodies(JW).waterbody_surface_layer),
      reference_segment_(reference_segment(model, JW)),
      segments_(std::move(segments)),
      bottom_layer_(bottom_layer) {}

void LayerTables::write_table(const Caption& caption, const CellText& cell) {
  begin_table(caption);
  write_rows(segments_, bottom_layer_, [&](int K, int I) {
    // Columns differ in depth: a segment that ends at layer 20 is blank from 21 on.
    return K <= model_.grid.segment_bottom_layer(I) ? cell(K, I) : std::string();
  });
}

void LayerTables::begin_table(const Caption& caption) {
  quantity_ = trim(caption.tail);
  // The title is written only when pages_ reports a new page.
  if (pages_.begin_table(KT_, model_.dimensions.layer_count)) write(page_title(model_.labels));

  const Calendar& date = model_.calendar;
  const double JDAY = model_.time.JDAY;
  Record lines;
  lines.new_line().skip(1).text(date.month_name()).skip(1).integer(date.GDAY).text(", ");
  lines.integer(date.calendar_year).text(caption.day_text).skip(1).whole_part(JDAY).text(" days ");
  write(lines.fixed(hours_of(JDAY), 0, 2).text(" hours").text(caption.tail).new_line());
}

void LayerTables::write_rows(const std::vector<int>& columns, int bottom_layer,
                             const CellText& cell) {
  Record rows;
  add_values(rows.text(" Layer  Depth"), {integer_format(cell_width)}, columns);
  rows.quantity(quantity_);
  for (const int K : Range{KT_, bottom_layer}) {
    rows.new_line().skip(1).integer(K, 4);
    // One depth per row, measured at the reference segment for all columns.
    rows.fixed(model_.geometry.layer_middle_depth(K, reference_segment_), 8, 2);
    // An empty cell is padded to full width, so the columns after it keep their place.
    for (const int column : columns)
      rows.printed(pad_right(cell(K, column), cell_width), cell_width);
  }
  write(rows);
}

}  // namespace pelmaridon
