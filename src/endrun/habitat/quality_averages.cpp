/*
 * Averages water quality over the depth of chosen segments, weighting each cell by its volume, and
 * appends a row a day to two files: one for the full water column, one for the layers near the
 * surface. The constructor registers both files with headers that follow the same order as the
 * rows: segment by segment, and within a segment the quantities in the order of `Quantities`.
 * `write` goes through the same list of segments, calls `average` twice for each, and lets
 * `add_means` print as many of the means as the file has columns.
 */
#include "endrun/habitat/quality_averages.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "model/oxygen_saturation.hpp"
#include "output/day_field.hpp"
#include "support/text.hpp"

namespace pelmaridon {
namespace {

// Writes the day at the head of the rows and also judges the rows of an earlier run after a
// restart, so a change of width or decimals affects both.
constexpr DayField day_field{.width = 10, .decimals = 3};

/// Phosphate, ammonium, nitrate, oxygen, total phosphorus, chlorophyll a and light extinction.
/// Only the surface file has the last.
constexpr std::size_t surface_quantities = 7;
// The column file takes the first six entries of the shared list, so light extinction must stay
// last there.
constexpr std::size_t column_quantities = 6;
using Quantities = std::array<double, surface_quantities>;

// The order must be that of `values_of`: nothing but the position ties a label to its number.
std::array<std::string_view, surface_quantities> labels_of(const Model& model) {
  const ConstituentLayout& layout = model.layout;
  const OutputLabels& labels = model.labels;
  return {labels.constituents(layout.phosphate_index).label,
          labels.constituents(layout.ammonium_index).label,
          labels.constituents(layout.nitrate_index).label,
          labels.constituents(layout.dissolved_oxygen_index).label,
          labels.derived(derived::TP).label,
          labels.derived(derived::chlorophyll_a).label,
          "Gamma(m-1)"};
}

/// Oxygen counts only up to saturation, so that a bloom at the surface cannot hide a lack below.
Quantities values_of(const Model& model, int K, int I) {
  const ConstituentLayout& layout = model.layout;
  const PerCellAndGroup& concentration = model.constituents.constituent_concentration;
  // Saturation depends on the temperature of this very cell and on the altitude of the segment.
  // Where it is 9, an oxygen value of 14 counts as 9, and one of 4 stays 4.
  const double saturation =
      oxygen_saturation(model.heat.T2(K, I), model.grid.altitude_pressure_factor(I));
  return {concentration(K, I, layout.phosphate_index),
          concentration(K, I, layout.ammonium_index),
          concentration(K, I, layout.nitrate_index),
          std::min(concentration(K, I, layout.dissolved_oxygen_index), saturation),
          model.constituents.derived_constituents(K, I, derived::TP),
          model.constituents.derived_constituents(K, I, derived::chlorophyll_a),
          model.heat.EXT(K, I)};
}

/// The means over some layers of a segment; 0 where they hold no water.
Quantities average(const Model& model, Range layers, int I) {
  Quantities means{};
  double total_volume = 0;
  for (const int K : layers) {
    const double volume = model.geometry.cell_volume(K, I);
    const Quantities values = values_of(model, K, I);
    // Sums value times volume first and divides at the end: cells of 100 and 300 m3 with values 2
    // and 6 give (200 + 1800) / 400 = 5, not the plain mean of 4.
    for (std::size_t n = 0; n < means.size(); ++n) means[n] += values[n] * volume;
    total_volume += volume;
  }
  for (double& mean : means) mean = total_volume != 0 ? mean / total_volume : 0.0;
  return means;
}

// `quantities` must be the number later given to `add_means` for the same file, or the columns no
// longer stand under their labels.
Record header(Record title, const Model& model, const std::vector<WaterbodySegment>& segments,
              std::size_t quantities) {
  title.text("Volume weighted WQ parameters at segments:");
  // The list counts from 1 but the vector from 0, hence `n - 1`.
  title.list(1, static_cast<int>(segments.size()), {.per_line = 80, .indent = 0},
             [&](Record& line, int n) { line.skip(1).integer(segments[n - 1].I, 4); });
  title.new_line().text("JDAY,");
  const auto labels = labels_of(model);
  for (const WaterbodySegment& segment : segments) {
    for (const std::string_view label : std::span(labels).first(quantities)) {
      title.text(trim_right(label)).text("-").integer(segment.I, 3).text(",");
    }
  }
  return title;
}

void add_means(Record& row, const Quantities& means, std::size_t quantities) {
  for (const double mean : std::span(means).first(quantities)) row.fixed(mean, 10, 4).text(",");
}

Record surface_title(int layer_count) {
  return Record().text("Surface (upper").integer(layer_count, 4).text(" model layers) ");
}

}  // namespace

// The segments and the layer count are declared ahead of the two files in the class, and so are
// set first; the headers built here read them.
QualityAverages::QualityAverages(const Model& model, const HabitatSettings& settings,
                                 FileSet& files)
    : quality_segments_(settings.quality_segments),
      surface_layer_count_(settings.surface_layer_count),
      habitat_column_file_(
          files.add({.name = settings.habitat_column_name,
                     .header = header(Record(), model, quality_segments_, column_quantities),
                     .judge = day_field.cut_after_restart(model.time, model.outputs.time_series)})),
      habitat_surface_file_(files.add(
          {.name = settings.habitat_surface_name,
           .header = header(surface_title(surface_layer_count_), model, quality_segments_,
                            surface_quantities),
           .judge = day_field.cut_after_restart(model.time, model.outputs.time_series)})) {}

void QualityAverages::write(const Model& model) const {
  Record column_row = day_field.line(model.time.JDAY).text(",");
  Record surface_row = column_row;
  for (const auto [I, JW] : quality_segments_) {
    const int KT = model.waterbodies(JW).waterbody_surface_layer;
    // The limit of KB - KT keeps the upper layers within the column: with KT = 2, KB = 4 and a
    // count of 5 the result is 2, and the range ends at layer 4. A bottom above the surface layer
    // also makes it negative, and the means are then 0.
    const int KB = model.grid.segment_bottom_layer(I);
    // A negative count of layers leaves both averages without any.
    const int layers_below = std::min(KB - KT, surface_layer_count_);
    const Range column = layers_below < 0 ? Range{} : Range{KT, KB};
    add_means(column_row, average(model, column, I), column_quantities);
    add_means(surface_row, average(model, {KT, KT + layers_below}, I), surface_quantities);
  }
  habitat_surface_file_.write(surface_row);
  habitat_column_file_.write(column_row);
}

}  // namespace pelmaridon
