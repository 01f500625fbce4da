/*
 * Fills two files for one segment at each call of `write`: one gets a row for each layer from the
 * surface layer down, the other a single row of area-weighted means. The headers are built once,
 * in the constructor, and the rows later, so a header and its row function must keep the same
 * quantities, order and column widths.
 */
#include "output/auxiliary_output.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "output/day_field.hpp"
#include "output/listed_segments.hpp"
#include "output/printed_quantities.hpp"

namespace pelmaridon {
namespace {

constexpr DayField water_column_day{.width = 8, .decimals = 2};
constexpr DayField weight_day{.width = 10, .decimals = 3};
constexpr int averaged_layer_count = 6;

Record label_lines(const std::vector<std::string>& labels, int width, int per_line) {
  return Record().list(0, static_cast<int>(labels.size()) - 1, {.per_line = per_line, .indent = 0},
                       [&](Record& line, int n) { line.text(labels[n], width); });
}

Record water_column_header(const Model& model) {
  std::vector<std::string> labels{"Jday99", "Segmnt", "Dpth_m", "T_C", "gamma"};
  // The labels count the groups 1, 2 and so on, while the row walks the constituents in
  // `layout.zooplankton`, so the numbers follow that order. With three groups there are 5 + 3 + 4
  // = 12 labels, just one full line.
  for (const int group : one_to(model.layout.zooplankton.size())) {
    labels.push_back("Zoo" + std::to_string(group));
  }
  labels.insert(labels.end(), {"K", "BH", "EL", "date"});
  return label_lines(labels, 8, 12);
}

Record water_column_row(const Model& model, int K, int I) {
  Record row = water_column_day.line(model.time.JDAY);
  row.integer(I, 8).fixed(model.geometry.layer_middle_depth(K, I), 8, 2);
  row.fixed(model.heat.T1(K, I), 8, 2).fixed(model.heat.EXT(K, I), 8, 2);
  for (const int JC : model.layout.zooplankton) {
    row.fixed(printed_constituent(model, JC)(K, I), 8, 3);
  }
  row.integer(K, 8).fixed(model.geometry.layer_area(K, I), 8, 2);
  row.fixed(model.grid.layer_top_elevation(K, I), 8, 2);

  const Calendar& date = model.calendar;
  return row.text(date.month_name())
      .skip(1)
      .integer(date.GDAY)
      .text(",")
      .integer(date.calendar_year);
}

Record weight_header(const Model& model) {
  std::vector<std::string> labels{"jday"};
  for (const PrintedQuantity& each : active_constituents(model)) {
    labels.push_back(each.labels->label);
  }
  labels.insert(labels.end(), {"pH", "TP"});
  return label_lines(labels, 10, 50);
}

/// The mean of `value(K)` over some layers of segment I, each counted by its area.
template <class Value>
double area_weighted_mean(const CellGeometry& geometry, Range layers, int I, const Value& value) {
  double sum = 0;
  double weight = 0;
  for (const int K : layers) {
    sum += geometry.layer_area(K, I) * value(K);
    weight += geometry.layer_area(K, I);
  }
  // Without layers, as when the surface layer lies below the segment's bottom layer, the weight
  // stays 0 and the division would give no number.
  return weight == 0 ? missing_value : sum / weight;
}

Record weight_row(const Model& model, int KT, int I) {
  // Both ends belong to the range: with KT = 5 it holds layers 5 to 10, or 5 to 8 if the segment's
  // bottom layer is 8.
  const Range layers{KT,
                     std::min(KT + averaged_layer_count - 1, model.grid.segment_bottom_layer(I))};
  Record row = weight_day.line(model.time.JDAY);
  const auto add_mean = [&](const auto& value) {
    // The blank and the 9 characters together match the label width of 10.
    row.skip(1).fixed(area_weighted_mean(model.geometry, layers, I, value), 9, 3);
  };
  for (const PrintedQuantity& each : active_constituents(model)) {
    add_mean([&](int K) { return each(K, I); });
  }
  for (const int JD : {derived::pH, derived::TP}) {
    add_mean([&](int K) { return model.constituents.derived_constituents(K, I, JD); });
  }
  return row;
}

}  // namespace

// `number` counts from 1, the list from 0. `I_` is declared before `JW_` and therefore set first,
// which the search for the waterbody relies on.
AuxiliaryOutput::AuxiliaryOutput(const Model& model, int number, FileSet& files)
    : I_(model.outputs.aux_output_segments[number - 1]), JW_(branch_around(model, I_).waterbody) {
  const std::string tag = '_' + std::to_string(number);
  water_column_file_ =
      &files.add({.name = family_file_name(model.outputs.aux_output_file_name, tag),
                  .header = water_column_header(model),
                  .judge = water_column_day.cut_after_restart(
                      model.time, model.outputs.aux_output.next_output_day)});
  weight_file_ = &files.add({.name = family_file_name("weight.opt", tag),
                             .header = weight_header(model),
                             .judge = weight_day.cut_after_restart(
                                 model.time, model.outputs.aux_output.next_output_day)});
}

void AuxiliaryOutput::write(const Model& model) const {
  // Read afresh for each row set, since the surface layer moves when layers are added or removed.
  const int KT = model.waterbodies(JW_).waterbody_surface_layer;
  for (const int K : Range{KT, model.grid.initial_bottom_layer(I_)}) {
    water_column_file_->write(water_column_row(model, K, I_));
  }
  weight_file_->write(weight_row(model, KT, I_));
}

}  // namespace pelmaridon
