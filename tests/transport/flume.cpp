#include "transport/flume.hpp"

#include <algorithm>

namespace pelmaridon {
namespace {

/// The entry for index 2.. of the grid; the cells around the water repeat their neighbours'.
double entry(const std::vector<double>& values, int index) {
  return values[std::clamp(index - 2, 0, static_cast<int>(values.size()) - 1)];
}

template <class Value>
double content(const Flume& flume, const Value& value) {
  const Model& model = flume.model;
  double sum = 0;
  for (const int I : flume.at().segments()) {
    for (const int K : model.grid.wet_layers(Flume::KT, I)) {
      sum += value(K, I) * model.geometry.cell_area_1(K, I) * model.grid.segment_length(I);
    }
  }
  return sum;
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
  waterbody().waterbody_first_branch = waterbody().waterbody_last_branch = branch().waterbody = 1;
  waterbody().heat.heat_exchange_off = true;
  waterbody().wind_measurement_height = 2;
  waterbody().wind_roughness_height = 0.003;
  branch().CUS = branch().branch_upstream_segment = 2;
  branch().branch_downstream_segment = shape.segments - 1;

  CellGeometry& geometry = model.geometry;
  for (const int I : one_to(shape.segments)) {
    model.grid.segment_length(I) = entry(lengths, I);
    model.grid.segment_bottom_layer(I) = model.grid.right_face_bottom_layer(I) = shape.layers - 1;
    model.surface.KTI(I) = KT;
    model.heat.SHADE(I) = model.wind.wind_sheltering(I) = 1;
    geometry.layer_bottom_depth(KT, I) = heights.front();
    for (const int K : one_to(shape.layers)) {
      const double height = entry(heights, K);
      model.hydro.RHO(K, I) = 1000;
      model.surface.H1(K, I) = model.surface.H2(K, I) = height;
      geometry.layer_centre_distance_1(K, I) = 0.5 * (height + entry(heights, K + 1));
      geometry.cell_width(K, I) = geometry.geometry_width(K, I) =
          geometry.layer_bottom_width(K, I) = width;
      geometry.cell_area_1(K, I) = geometry.cell_area_2(K, I) = model.surface.BHR1(K, I) =
          width * height;
    }
  }
}

void Flume::set_bottom(int I, int layer) {
  Grid& grid = model.grid;
  grid.segment_bottom_layer(I) = layer;
  for (const int face : {I - 1, I}) {
    grid.right_face_bottom_layer(face) =
        std::min(grid.segment_bottom_layer(face), grid.segment_bottom_layer(face + 1));
  }
  ++grid.revision;
}

double Flume::heat_content() const {
  return content(*this, [&](int K, int I) { return temperature(K, I); });
}

double Flume::tracer_mass() const {
  return content(*this, [&](int K, int I) { return concentration(K, I); });
}

void Flume::step(int count) {
  if (!transport_) transport_.emplace(model);
  const JunctionMapping junctions(model);
  for (int n = 0; n < count; ++n) {
    temperature_step(model, *transport_, junctions);
    transport_constituents(model, *transport_, junctions);
    model.heat.T2 = model.heat.T1;
    model.heat.cell_heat_source_sink.fill(0);
    model.constituents.start_concentration = model.constituents.solved_concentration;
    model.constituents.external_source_sink.fill(0);
  }
}

}  // namespace pelmaridon
