#include "driver/regridding/head_openings.hpp"

#include "driver/regridding/cell_contents.hpp"
#include "model/cell_geometry.hpp"

namespace pelmaridon {
namespace {

/// Layers that have just opened start calm, and those that have closed come to rest.
void fit_flow_to_face(Model& model, int KT, int I) {
  const int lowest = model.grid.right_face_bottom_layer(I);
  for (const int K : Range{KT, lowest - 1}) {
    if (model.turbulence.turbulence_state(K, I, TurbulenceState::kinetic_energy) == 0) {
      start_calm(model, K, I);
    }
  }
  for (const int K : Range{lowest + 1, model.dimensions.layer_count}) model.hydro.U(K, I) = 0;
}

}  // namespace

void close_upstream_head(Model& model, const LoopCursors& at) {
  const Branch& branch = model.branches(at.JB);
  if (!branch.upstream.head_boundary || at.CUS == branch.branch_upstream_segment) return;
  Grid& grid = model.grid;
  const int bed = grid.initial_bottom_layer(at.CUS - 1);
  grid.segment_bottom_layer(at.CUS - 1) = branch.branch_slope != 0 ? std::max(bed, at.KT) : bed;
  update_face_bottoms(grid, branch);
}

void open_downstream_head(Model& model, const LoopCursors& at) {
  const BranchEnd& end = model.branches(at.JB).downstream;
  if (!end.internal_head || end.head_waterbody != at.JW) return;
  Grid& grid = model.grid;
  grid.segment_bottom_layer(at.DS + 1) = grid.right_face_bottom_layer(at.DS) = std::min(
      grid.segment_bottom_layer(at.DS), grid.segment_bottom_layer(end.current_head_segment));
  fit_flow_to_face(model, at.KT, at.DS);
}

void open_heads(Model& model, const LoopCursors& at) {
  if (model.branches(at.JB).upstream.head_boundary) {
    open_upstream_head(model, at);
    fit_flow_to_face(model, at.KT, at.CUS - 1);
  }
  open_downstream_head(model, at);
}

}  // namespace pelmaridon
