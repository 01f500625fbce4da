#include "init/bottom_layers.hpp"

#include <algorithm>
#include <vector>

#include "model/boundary_widths.hpp"
#include "model/cell_geometry.hpp"
#include "support/record.hpp"

namespace pelmaridon {
namespace {

void scan_beds(Model& model, const Branch& branch) {
  SegmentArray<int>& KB = model.grid.segment_bottom_layer;
  int& deepest = model.waterbodies(branch.waterbody).waterbody_bottom_layer;
  for (const int I : branch.all_segments_and_boundaries()) {
    KB(I) = bed_layer(model.geometry.saved_layer_width.slice(I));
    deepest = std::max(deepest, KB(I));
  }
  const auto [US, DS] = branch.all_segments();
  KB(US - 1) = KB(US);
  KB(DS + 1) = KB(DS);
}

/// The boundary segment next to segment I reaches no deeper than an internal head does.
int boundary_bottom(const Grid& grid, const LoopCursors& at, const BranchEnd& end, int I) {
  return end.internal_head ? internal_head_bottom(grid, at, end, I) : grid.segment_bottom_layer(I);
}

void join_bottoms(Model& model, const LoopCursors& at) {
  const Branch& branch = model.branches(at.JB);
  const auto [US, DS] = branch.all_segments();
  Grid& grid = model.grid;
  grid.segment_bottom_layer(US - 1) = boundary_bottom(grid, at, branch.upstream, US);
  grid.segment_bottom_layer(DS + 1) = boundary_bottom(grid, at, branch.downstream, DS);
}

void join_widths(Model& model, const LoopCursors& at) {
  const auto [US, DS] = model.branches(at.JB).all_segments();
  const JunctionBottoms bottoms = fit_boundary_widths(model, at);
  if (bottoms.upstream) model.grid.segment_bottom_layer(US - 1) = *bottoms.upstream;
  if (bottoms.downstream) model.grid.segment_bottom_layer(DS + 1) = *bottoms.downstream;
}

/// All segments of a waterbody share one surface layer, which in a river may lie under a shallow
/// segment's bed. That segment borrows the layers down to it, with next to no width.
void lower_bottoms(Model& model, const Branch& branch, int KT) {
  for (const int I : branch.all_segments_and_boundaries()) borrow_layers(model, KT, I);
}

[[noreturn]] void reject_dry_branch(const Grid& grid, const Branch& branch, int JB, int KT) {
  Record reason;
  reason.text("branch ").integer(JB).text(" holds no water: its last segment has too few layers");
  reason.text(" from the surface layer ").integer(KT).text(" down to its bottom layer ");
  reason.integer(grid.segment_bottom_layer(branch.branch_downstream_segment));
  branch.place.reject(reason.str());
}

}  // namespace

int bed_layer(ConstColumn width) {
  int K = 1;
  while (K < width.extent() - 1 && width(K + 1) > 0) ++K;
  return K;
}

void find_bottom_layers(Model& model) {
  CellGeometry& geometry = model.geometry;
  geometry.geometry_width = geometry.saved_layer_width;
  for (const Branch& branch : model.branches) scan_beds(model, branch);
  for (const LoopCursors at : each_branch(model)) {
    join_bottoms(model, at);
    for (const int I : model.branches(at.JB).all_segments_and_boundaries()) {
      extend_column_widths(geometry, model.grid, I);
    }
  }
  for (const LoopCursors at : each_branch(model)) join_widths(model, at);

  geometry.saved_geometry_width = geometry.geometry_width;
  model.grid.initial_bottom_layer = model.grid.segment_bottom_layer;
}

void find_active_segments(Model& model) {
  Grid& grid = model.grid;
  for (const int JB : model.branches.numbers()) {
    Branch& branch = model.branches(JB);
    const int KT = model.waterbodies(branch.waterbody).waterbody_surface_layer;
    if (branch.branch_slope != 0) lower_bottoms(model, branch, KT);
    // A sloping branch takes a segment back only once the water covers its bed, so the layers
    // alone do not tell which segments a restarted run had active.
    const std::vector<int>& restored = grid.restored_current_upstream_segment;
    branch.CUS = restored.empty() ? first_active_segment(grid, branch, KT) : restored[JB - 1];
    if (branch.active_segments().empty()) reject_dry_branch(grid, branch, JB, KT);

    for (const int I : branch.all_segments()) {
      grid.single_layer_segment(I) = grid.segment_bottom_layer(I) == KT;
    }
    update_face_bottoms(grid, branch);
  }
  update_current_head_segments(model.branches);
}

}  // namespace pelmaridon
