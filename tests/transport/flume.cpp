/*
 * Builds a one-branch model with a rim of boundary segments and layers, and lets tests shape it,
 * fill it and run it. The constructor lays out the heights first and the widths after them, since
 * the cell areas need both. Tests then set temperatures, tracer and currents; step moves these
 * forward and makes each result the next start, while heat_content and tracer_mass sum up what the
 * wet cells hold.
 */
#include "transport/flume.hpp"

#include <algorithm>
#include <numeric>

#include "boundary/junctions/junction_mapping.hpp"
#include "model/cell_geometry.hpp"

namespace pelmaridon {
namespace {

/// The entry for a layer or a segment; the cells around the water repeat their neighbours'.
double entry(const std::vector<double>& values, int index) {
  // Index 2 is the first value. With three values, indices 1 to 5 give entries 0, 0, 1, 2, 2. At
  // least one value is needed, or the bounds of the clamp would cross.
  return values[std::clamp(index - 2, 0, static_cast<int>(values.size()) - 1)];
}

void lay_out_column(Model& model, int I, const std::vector<double>& heights) {
  const int layers = model.dimensions.layer_count;
  CellGeometry& geometry = model.geometry;
  model.grid.segment_bottom_layer(I) = model.grid.right_face_bottom_layer(I) = layers - 1;
  model.surface.KTI(I) = Flume::KT;
  model.surface.ELWS(I) = std::accumulate(heights.begin(), heights.end(), 0.0);
  geometry.layer_bottom_depth(Flume::KT, I) = heights.front();

  // Starts one layer above the water, because layer 1 belongs to the rim. Heights 1, 2, 3 put the
  // surface at 6 and the tops of layers 1 to 5 at 7, 6, 5, 3, 0.
  double top = model.surface.ELWS(I) + heights.front();
  for (const int K : one_to(layers)) {
    model.grid.layer_top_elevation(K, I) = top;
    model.surface.H1(K, I) = model.surface.H2(K, I) = entry(heights, K);
    // Half of each of two neighbouring heights; below the last layer, entry repeats the lowest
    // height.
    geometry.layer_centre_distance_1(K, I) = geometry.layer_centre_distance_2(K, I) =
        0.5 * (entry(heights, K) + entry(heights, K + 1));
    top -= entry(heights, K);
  }
}

}  // namespace

Flume::Flume(const std::vector<double>& lengths, const std::vector<double>& heights)
    : model(make_model({.waterbody_count = 1,
                        .branch_count = 1,
                        .segment_count = static_cast<int>(lengths.size()) + 2,
                        .layer_count = static_cast<int>(heights.size()) + 2,
                        .tributary_count = 1,
                        .withdrawal_count = 1})) {
  const GridShape shape = model.dimensions.shape();
  activate_constituents(model, {tracer});
  model.time.DLT = 100;
  model.statistics.max_layer_height = std::ranges::max(heights);
  model.hydro.RHO.fill(1000);
  model.heat.SHADE.fill(1);
  model.wind.wind_sheltering.fill(1);

  waterbody().waterbody_first_branch = waterbody().waterbody_last_branch = branch().waterbody = 1;
  waterbody().heat.heat_exchange_off = true;
  waterbody().wind_measurement_height = 2;
  waterbody().wind_roughness_height = 0.003;
  waterbody().turbulence.maximum_vertical_viscosity = 1;
  branch().CUS = branch().branch_upstream_segment = 2;
  branch().branch_downstream_segment = shape.segments - 1;

  for (const int I : one_to(shape.segments)) {
    model.grid.segment_length(I) = entry(lengths, I);
    lay_out_column(model, I, heights);
  }
  for (const int K : one_to(shape.layers)) {
    waterbody().waterbody_layer_height(K) = entry(heights, K);
    // Must follow lay_out_column, as set_width multiplies by the layer heights stored there.
    set_width(K, width);
  }
}

// Goes down one column after another and stops at each segment's own bottom, so cells cut off by
// set_bottom are left out of fills, currents and sums.
void Flume::each_cell(const std::function<void(int, int)>& visit) const {
  for (const int I : at().segments()) {
    for (const int K : model.grid.wet_layers(KT, I)) visit(K, I);
  }
}

void Flume::set_bottom(int I, int layer) {
  // The face bottoms follow from the segment bottoms and have to be worked out again; the higher
  // revision marks the grid as changed.
  model.grid.segment_bottom_layer(I) = layer;
  update_face_bottoms(model.grid, branch());
  ++model.grid.revision;
}

void Flume::set_width(int K, double layer_width) {
  CellGeometry& geometry = model.geometry;
  for (const int I : at().segments_and_boundaries()) {
    // One width serves the whole layer, boundaries included, at both time levels. The areas are
    // derived here too, so that width and area cannot drift apart.
    geometry.cell_width(K, I) = geometry.geometry_width(K, I) = geometry.right_face_width(K, I) =
        geometry.layer_bottom_width(K, I) = layer_width;
    geometry.cell_area_1(K, I) = geometry.cell_area_2(K, I) = geometry.layer_area(K, I) =
        model.surface.BHR1(K, I) = layer_width * model.surface.H1(K, I);
  }
}

void Flume::fill(const Field& value) {
  each_cell([&](int K, int I) {
    // These are the fields a step starts from; the rim keeps its earlier values.
    model.heat.T2(K, I) = model.constituents.start_concentration(K, I, tracer) = value(K, I);
  });
}

void Flume::circulate(const Field& above) {
  const auto stream = [&](int K, int I) {
    // Zero above the surface, at the bottom and at the end faces closes the loop. A sum of 5 in
    // layers 2 and 3 over a bottom layer 4 means flows of 5, 0 and -5.
    const bool inside =
        at().interior_faces().contains(I) && K >= KT && K < model.grid.right_face_bottom_layer(I);
    return inside ? above(K, I) : 0.0;
  };
  each_cell([&](int K, int I) {
    const double floor = model.geometry.layer_bottom_width(K, I) * model.grid.segment_length(I);
    model.hydro.U(K, I) = (stream(K, I) - stream(K - 1, I)) / model.surface.BHR1(K, I);
    // What the layers down to K gain through their two side faces leaves through the floor, so W
    // is positive downwards.
    model.hydro.W(K, I) = (stream(K, I - 1) - stream(K, I)) / floor;
  });
}

double Flume::content(const Field& value) const {
  double sum = 0;
  each_cell([&](int K, int I) {
    sum += value(K, I) * model.geometry.cell_area_1(K, I) * model.grid.segment_length(I);
  });
  return sum;
}

double Flume::heat_content() const {
  return content([&](int K, int I) { return temperature(K, I); });
}

double Flume::tracer_mass() const {
  return content([&](int K, int I) { return concentration(K, I); });
}

void Flume::step(int count) {
  // Built on the first call and kept for later ones, whereas the junctions are made anew on every
  // call.
  if (!transport_) transport_.emplace(model);
  const JunctionMapping junctions(model);
  ConstituentState& state = model.constituents;
  for (int n = 0; n < count; ++n) {
    temperature_step(model, *transport_, junctions);
    transport_constituents(model, *transport_, junctions);
    each_cell([&](int K, int I) {
      // The solved values become the start of the next step, for every constituent of the cell.
      model.heat.T2(K, I) = model.heat.T1(K, I);
      std::ranges::copy(state.solved_concentration.cell(K, I),
                        state.start_concentration.cell(K, I).begin());
    });
    // Sources last one step: one set before step(3) is present for the first step only.
    model.heat.cell_heat_source_sink.fill(0);
    state.external_source_sink.fill(0);
  }
}

void Flume::mix(int count) {
  // Also kept between calls, so later calls go on with the same mixing object.
  if (!mixing_) mixing_.emplace(model);
  for (int n = 0; n < count; ++n) compute_vertical_mixing_coefficients(model, at(), *mixing_);
}

}  // namespace pelmaridon
