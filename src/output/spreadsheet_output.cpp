/*
 * Writes a block of rows for each date: temperature first, then each selected quantity, with one
 * row for each layer. A row holds the label, the day, the depth at the reference segment, and an
 * elevation and a value for each listed segment. The layers run from the present surface layer to
 * the deepest bottom seen so far, which the object remembers from one call of `write` to the next.
 */
#include "output/spreadsheet_output.hpp"

#include <algorithm>
#include <string>

#include "output/day_field.hpp"
#include "output/listed_segments.hpp"
#include "output/printed_quantities.hpp"

namespace pelmaridon {
namespace {

// The header puts 11 characters and 27 blanks before "Julian_day", so the day begins in column 39.
constexpr DayField day_field{.first_column = 39, .width = 10, .decimals = 3};

Record header(const std::vector<int>& segments) {
  Record header;
  header.text("Constituent").skip(27).text("Julian_day").skip(5).text("Depth");
  for (const int I : segments) {
    header.skip(1).text("Elevation").skip(2).padded("Seg_" + std::to_string(I), 7);
  }
  return header;
}

template <class Value>
Record row(const Model& model, int JW, int K, std::string_view label, int decimals,
           const Value& value) {
  const PerCell& depth = model.geometry.layer_middle_depth;
  Record row = day_field.line(model.time.JDAY, label);
  row.fixed(depth(K, reference_segment(model, JW)), 10, 3);
  for (const int I : model.waterbodies(JW).outputs.spreadsheet.segments) {
    // The elevation belongs to the segment itself: a water level of 100 m and a middle depth of
    // 2.5 m give 97.5. It is written under the bed too, where only the value is replaced, so each
    // row keeps the same number of columns.
    row.fixed(model.surface.ELWS(I) - depth(K, I), 10, 3);
    if (K <= model.grid.segment_bottom_layer(I)) {
      row.fixed(value(K, I), 10, decimals);
    } else {
      row.fixed(missing_value, 10, 2);
    }
  }
  return row;
}

}  // namespace

SpreadsheetOutput::SpreadsheetOutput(const Model& model, int JW, FileSet& files)
    : JW_(JW), last_layer_(model.waterbodies(JW).waterbody_bottom_layer) {
  const WaterbodyOutput& settings = model.waterbodies(JW).outputs.spreadsheet;
  file_ = &files.add({.name = settings.file_name,
                      .header = header(settings.segments),
                      .judge = day_field.cut_after_restart(model.time, settings)});
}

void SpreadsheetOutput::write(const Model& model) {
  const Waterbody& waterbody = model.waterbodies(JW_);
  // The maximum with the old value keeps the table from losing rows at its foot when the bottom
  // rises again.
  last_layer_ = std::max(last_layer_,
                         deepest_bottom_layer(model.grid, waterbody.outputs.spreadsheet.segments));
  const Range layers{waterbody.waterbody_surface_layer, last_layer_};

  for (const int K : layers) file_->write(row(model, JW_, K, "Temperature", 2, model.heat.T2));
  for (const PrintedQuantity& quantity : selected_quantities(model, JW_)) {
    for (const int K : layers) {
      file_->write(row(model, JW_, K, quantity.labels->name_underscored, 3, quantity));
    }
  }
}

}  // namespace pelmaridon
