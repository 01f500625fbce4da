/*
 * Writes the history of one point, a row for each date on which a layer is found for it. Header
 * and rows both run through `for_each_column`, once for the labels alone and then for the values,
 * so a column added there appears in both. The segment is fixed at construction, while the layer
 * is sought anew at each date because the surface layer can move.
 */
#include "output/time_series_output.hpp"

#include <algorithm>
#include <string>

#include "output/day_field.hpp"
#include "output/listed_segments.hpp"
#include "output/printed_quantities.hpp"
#include "output/value_list.hpp"
#include "support/text.hpp"

namespace pelmaridon {
namespace {

constexpr int column_width = 10;
constexpr DayField day_field{.width = column_width, .decimals = 3};

/// Turns the net short-wave radiation back into that which arrives, before 6 % is reflected.
constexpr double incident_per_net_radiation = 1.06;

/// Calls `column(label, value, format)` for every column after the day, so that the header and the
/// rows cannot disagree.
template <class Visit>
void for_each_column(const Model& model, int JW, int K, int I, const Visit& column) {
  const Waterbody& waterbody = model.waterbodies(JW);
  const CellGeometry& geometry = model.geometry;
  constexpr FieldFormat hydraulic = fixed_format(column_width, 2);
  constexpr FieldFormat biomass = fixed_format(column_width, 3);
  const auto quantities = [&](const PrintedQuantities& list) {
    for (const PrintedQuantity& each : list) {
      column(each.labels->label, each(K, I), each.labels->output_format);
    }
  };

  // At least 1, because the header evaluates these expressions too, though it uses only the
  // labels, and a bottom layer of 0 would not be a layer index.
  const int KB = std::max(model.grid.segment_bottom_layer(I), 1);
  column("DLT", model.time.DLT, hydraulic);
  column("ELWS", model.surface.ELWS(I), hydraulic);
  column("T2", model.heat.T1(K, I), hydraulic);
  column("U", model.hydro.U(K, I), hydraulic);
  column("Q", model.flow_check.QC(I), hydraulic);
  column("SRON", waterbody.meteorology.SRON * incident_per_net_radiation, hydraulic);
  column("EXT", model.heat.EXT(K, I), hydraulic);
  column("DEPTH", geometry.layer_bottom_depth(KB, I), hydraulic);
  column("WIDTH", geometry.cell_width(waterbody.waterbody_surface_layer, I), hydraulic);
  column("SHADE", model.heat.SHADE(I), hydraulic);
  if (model.options.ice_active) column("ICETH", model.heat.ICETH(I), hydraulic);

  quantities(active_constituents(model));
  for (const int group : one_to(model.dimensions.epiphyton_group_count)) {
    column("EPI", model.epiphyton.EPI(K, I, group), biomass);
  }
  const PerCellAndGroup& plants = model.macrophytes.macrophyte_concentration;
  for (const int group : one_to(model.dimensions.macrophyte_group_count)) {
    // An empty array still yields a column, filled with zeros, so the number of columns depends on
    // the group count alone.
    column("MAC", plants.empty() ? 0.0 : plants(K, I, group), biomass);
  }
  if (waterbody.sediment.sediment_on) {
    for (const PrintedSediment& sediment : printed_sediments(model.sediment)) {
      column(sediment.column_label, sediment.values(K, I), biomass);
    }
  }
  quantities(selected_derived(model, JW));
  for (const int number : waterbody.outputs.kinetic_flux_output_list) {
    const PerCell& flux = model.fluxes.kinetic_fluxes(number);
    // The flux is a rate per volume, so the cell volume turns it into grams per second. The column
    // shows kilograms per day: 2 g/s becomes 2 / 1000 * 86400 = 172.8.
    const double grams_per_second = flux.empty() ? 0.0 : flux(K, I) * geometry.cell_volume(K, I);
    column(model.labels.kinetic_flux_short_name(number),
           grams_per_second / grams_per_kilogram * seconds_per_day,
           exponent_format(column_width, 3));
  }
}

Record header(const Model& model, int JW, int I) {
  Record header;
  add_title_lines(header, model.labels).text("JDAY", column_width);
  // Any valid layer would do here, since the values are dropped; layer 1 exists in every grid.
  for_each_column(model, JW, 1, I, [&](std::string_view label, double, const FieldFormat&) {
    header.text(label, column_width);
  });
  return header;
}

}  // namespace

// Points are numbered from 1 and the lists from 0. JW_ is found from I_, so I_ has to stay
// declared before it.
TimeSeriesOutput::TimeSeriesOutput(const Model& model, int number, FileSet& files)
    : I_(model.outputs.time_series_segments[number - 1]),
      depth_(model.outputs.time_series_depths[number - 1]),
      JW_(branch_around(model, I_).waterbody) {
  // Point 2 in segment 14 gets the tag "_2_seg14", which keeps apart two points in the same
  // segment.
  const std::string tag = '_' + std::to_string(number) + "_seg" + std::to_string(I_);
  file_ = &files.add({.name = family_file_name(model.outputs.time_series_file_name, tag),
                      .header = header(model, JW_, I_),
                      .judge = day_field.cut_after_restart(model.time, model.outputs.time_series)});
}

std::optional<int> TimeSeriesOutput::layer(const Model& model) const {
  // A depth of -5 means layer 5, whatever the water level; the cast drops any fraction.
  if (depth_ < 0) return static_cast<int>(-depth_);
  const int KT = model.waterbodies(JW_).waterbody_surface_layer;
  for (const int K : model.grid.wet_layers(KT, I_)) {
    // The first layer whose bottom lies deeper than the point holds it. With bottoms at 1, 2 and 3
    // m, a depth of 2 m falls in the third layer, because a point right on a boundary counts to
    // the layer below.
    if (depth_ < model.geometry.layer_bottom_depth(K, I_)) return K;
  }
  return std::nullopt;
}

void TimeSeriesOutput::write(const Model& model) const {
  const std::optional<int> K = layer(model);
  // No row at all is written for such a date, so the days in the file can have gaps.
  if (!K) return;
  Record row = day_field.line(model.time.JDAY);
  for_each_column(model, JW_, *K, I_,
                  [&](std::string_view label, double value, const FieldFormat& as) {
                    // The value is first printed in the format of its quantity, then loses its
                    // trailing blanks and is set in a column of the common width.
                    row.quantity(trim(label)).printed(trim_right(as.print(value)), column_width);
                  });
  file_->write(row);
}

}  // namespace pelmaridon
