/*
 * Sets how deep each end of a branch is open to its head, and brings velocities, turbulence and
 * flux records into line with that depth. An end that no longer stands as laid out gets widths for
 * its boundary segment first, then the bottoms are set, then the face is fitted to them, and last
 * the records are lifted. The boundary segment is CUS - 1 upstream and DS + 1 downstream. Heads
 * are closed while the old surface layer still holds, and opened once all waterbodies have moved
 * theirs.
 */
#include "driver/regridding/head_openings.hpp"

#include <algorithm>

#include "driver/regridding/cell_contents.hpp"
#include "driver/regridding/head_records.hpp"
#include "model/cell_geometry.hpp"

namespace pelmaridon {
namespace {

bool has_moved(const BranchEnd& end) { return end.current_head_segment != end.head_segment; }

// Dry segments displace the head too: with a branch laid out from segment 2 and CUS now 4, segment
// 3 stands in as the boundary even if the other branch's segment has not moved.
bool upstream_head_is_displaced(const Branch& branch) {
  return has_moved(branch.upstream) || branch.CUS > branch.branch_upstream_segment;
}

/// A boundary segment that shows deeper water than it was laid out for needs real widths under its
/// own bed. Where it has none, it takes those of the `inner` segment next to it.
void give_real_widths(Model& model, const LoopCursors& at, int boundary, int inner) {
  CellGeometry& geometry = model.geometry;
  bool changed = false;
  for (const int K : one_to(model.dimensions.layer_count - 1)) {
    double& width = geometry.geometry_width(K, boundary);
    if (width == 0) width = geometry.geometry_width(K, inner);
    changed = changed || geometry.saved_geometry_width(K, boundary) != width;
    geometry.saved_geometry_width(K, boundary) = width;
  }
  if (changed) derive_boundary_areas(model, at, boundary);
}

/// Layers that have just opened start calm, and those that have closed come to rest.
void fit_flow_to_face(Model& model, int KT, int I) {
  const int lowest = model.grid.right_face_bottom_layer(I);
  // Interface K lies under layer K, so the last one inside the face is lowest - 1. Zero kinetic
  // energy marks one that is not yet in use; the others keep their turbulence.
  for (const int K : Range{KT, lowest - 1}) {
    if (model.turbulence.turbulence_state(K, I, TurbulenceState::kinetic_energy) == 0) {
      start_calm(model, K, I);
    }
  }
  for (const int K : Range{lowest + 1, model.dimensions.layer_count}) model.hydro.U(K, I) = 0;
}

void open_upstream_end(Model& model, const LoopCursors& at) {
  Branch& branch = model.branches(at.JB);
  if (!branch.upstream.head_boundary) return;
  if (upstream_head_is_displaced(branch)) give_real_widths(model, at, at.CUS - 1, at.CUS);
  open_upstream_head(model, at);
  fit_flow_to_face(model, at.KT, at.CUS - 1);
  lift_head_records(model, branch.upstream, model.grid.segment_bottom_layer(at.CUS));
}

int downstream_head_bottom(const Grid& grid, const LoopCursors& at, const BranchEnd& end) {
  // Between waterbodies the layers were matched by elevation, which holds while the head stays.
  if (end.external_head || (end.head_waterbody != at.JW && !has_moved(end))) {
    // A laid-out bottom above the surface layer is brought down to it: initial layer 5 with KT = 7
    // gives 7.
    return std::max(grid.initial_bottom_layer(at.DS + 1), at.KT);
  }
  return internal_head_bottom(grid, at, end, at.DS);
}

void open_downstream_end(Model& model, const LoopCursors& at) {
  BranchEnd& end = model.branches(at.JB).downstream;
  if (!end.head_boundary) return;
  if (has_moved(end)) give_real_widths(model, at, at.DS + 1, at.DS);
  Grid& grid = model.grid;
  const int bed = grid.segment_bottom_layer(at.DS);
  const int bottom = downstream_head_bottom(grid, at, end);
  grid.segment_bottom_layer(at.DS + 1) = bottom;
  // Layers are numbered downwards, so the smaller number is the shallower bottom: 12 beyond the
  // face and 9 inside it leave the face open down to 9.
  grid.right_face_bottom_layer(at.DS) = std::min(bottom, bed);
  fit_flow_to_face(model, at.KT, at.DS);
  lift_head_records(model, end, bed);
}

}  // namespace

void close_upstream_head(Model& model, const LoopCursors& at) {
  const Branch& branch = model.branches(at.JB);
  if (!branch.upstream.head_boundary || at.CUS == branch.branch_upstream_segment) return;
  Grid& grid = model.grid;
  grid.segment_bottom_layer(at.CUS - 1) = grid.initial_bottom_layer(at.CUS - 1);
  if (branch.branch_slope != 0) borrow_layers(model, at.KT, at.CUS - 1);
  update_face_bottoms(grid, branch);
}

void open_heads(Model& model) {
  update_current_head_segments(model.branches);
  const auto changed = [&](int JW) { return model.waterbodies(JW).waterbody_layer_changed; };
  for (const LoopCursors at : each_branch(model)) {
    const BranchEnd& upstream = model.branches(at.JB).upstream;
    if (changed(at.JW) || (upstream.internal_head && changed(upstream.head_waterbody))) {
      open_upstream_end(model, at);
    }
    open_downstream_end(model, at);
  }
}

void open_displaced_heads(Model& model) {
  for (const LoopCursors at : each_branch(model)) {
    const Branch& branch = model.branches(at.JB);
    // A face with no open layer is treated like a displaced head, even where no segment has moved.
    const auto closed = [&](int face) { return model.grid.face_layers(at.KT, face).empty(); };
    if (upstream_head_is_displaced(branch) || closed(at.CUS - 1)) open_upstream_end(model, at);
    if (has_moved(branch.downstream) || closed(at.DS)) open_downstream_end(model, at);
  }
}

}  // namespace pelmaridon
