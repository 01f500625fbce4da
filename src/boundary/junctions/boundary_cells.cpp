// The boundary segment of a branch end shows a far segment of another waterbody in the branch's own
// layers.

#include <algorithm>

#include "boundary/junctions/junction_mapping.hpp"

namespace pelmaridon {
namespace {

double mean_of(ConstColumn values, std::span<const LayerOverlap> slices) {
  double mean = 0.0;
  for (const LayerOverlap& slice : slices) mean += slice.weight * values(slice.source);
  return mean;
}

/// Layers down to `lowest` that the slices do not reach face the bottom layer of their source.
void extend_under_bed(std::vector<LayerOverlap>& slices, const LayerStack& source, int lowest) {
  for (const int K : Range{slices.back().receiver + 1, lowest}) {
    slices.push_back({.source = source.layers.last, .receiver = K, .weight = 1.0});
  }
}

/// Fills cell (K, B) from slices of segment F.
void mix_constituents(ConstituentState& state, int K, int B, int F,
                      std::span<const LayerOverlap> slices) {
  for (const int c : state.active_constituent_list) {
    double mean = 0.0;
    for (const LayerOverlap& slice : slices) {
      mean += slice.weight * state.start_concentration(slice.source, F, c);
    }
    state.start_concentration(K, B, c) = state.solved_concentration(K, B, c) =
        state.constituent_concentration(K, B, c) = mean;
  }
}

}  // namespace

void JunctionMapping::map_upstream_head_constituents(Model& model, const LoopCursors& at) {
  map_boundary_cells(model, Junction(model, at.JB, Side::upstream));
}

void JunctionMapping::map_downstream_head_constituents(Model& model, const LoopCursors& at) {
  map_boundary_cells(model, Junction(model, at.JB, Side::downstream));
}

/// Cells under the far bed keep their values, unless a head is open there: what enters through
/// them is taken from the far bottom layer, and must be its water.
void JunctionMapping::map_boundary_cells(Model& model, const Junction& junction) {
  const int B = junction.boundary_segment();
  const int F = junction.far_segment();
  const LayerStack end = junction.end_layers();
  LayerStack far = junction.far_layers_at_face();
  // Where the branch stands higher, the far surface water stands in for what is missing.
  far.surface = std::max(far.surface, end.top(end.layers.first) - far.rise);

  overlap_layers(far, end, UnderBed::left_out, slices_);
  weigh_by_area(slices_, model.geometry.geometry_width.slice(F),
                model.geometry.cell_area_2(far.layers.first, F));
  if (junction.end().internal_head) {
    extend_under_bed(slices_, far, model.grid.right_face_bottom_layer(junction.face()));
  }

  HeatState& heat = model.heat;
  for_each_receiver(slices_, [&](int K, std::span<const LayerOverlap> slices) {
    heat.T1(K, B) = mean_of(heat.T1.slice(F), slices);
    heat.T2(K, B) = mean_of(heat.T2.slice(F), slices);
    mix_constituents(model.constituents, K, B, F, slices);
  });
}

void JunctionMapping::map_upstream_head_surface(Model& model, const LoopCursors& at) {
  const Junction junction(model, at.JB, Side::upstream);
  const int face = junction.face();
  const int F = junction.far_segment();
  const LayerStack end = junction.end_layers();
  overlap_layers(junction.far_layers_at_face(), end, UnderBed::joins_bottom_layer, slices_);

  PerCell& U = model.hydro.U;
  const PerCell& area = model.surface.BHR1;
  for (const int K : end.layers) U(K, face) = 0.0;
  for (const LayerOverlap& slice : slices_) {
    const double flow = slice.share * U(slice.source, F) * area(slice.source, F);
    if (flow != 0.0) U(slice.receiver, face) += flow / area(slice.receiver, face);
  }
}

}  // namespace pelmaridon
