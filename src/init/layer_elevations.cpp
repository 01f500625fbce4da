/*
 * Builds the layer tops of a waterbody's segments from one known bottom elevation per branch. An
 * anchor names the branch, the segment and that bottom; the layout runs from there to both ends of
 * the branch and finishes with the boundary segments. Where branches slope, the anchor of a later
 * branch is read from the elevations of one already laid out, so that one must be complete first.
 */
#include "init/layer_elevations.hpp"

#include <optional>
#include <string>

namespace pelmaridon {
namespace {

/// A segment of a branch at which the elevation of the grid's bottom is known.
struct Anchor {
  int branch = 0;
  int segment = 0;
  double bottom = 0;  ///< [m]
};

// The top of the last layer is the grid's bottom, and each top needs the one beneath it, hence the
// order from below. With a bottom of 10 m, layers 2 m high and a cosine of 1, the next tops are 12
// m and 14 m.
void stack_layers(Model& model, const Branch& branch, int I, double bottom) {
  const PerLayer& height = model.waterbodies(branch.waterbody).waterbody_layer_height;
  const Column top = model.grid.layer_top_elevation.slice(I);
  top(top.extent()) = bottom;
  for (const int K : one_to(top.extent() - 1).reversed()) {
    top(K) = top(K + 1) + height(K) * branch.branch_slope_cosine;
  }
}

/// At a head the slope runs on through the boundary segment; elsewhere that repeats its neighbour.
void place_boundary_segments(Grid& grid, const Branch& branch) {
  const auto [US, DS] = branch.all_segments();
  const double sine = branch.branch_slope_sine;
  const double rise = branch.upstream.head_boundary ? sine * grid.segment_length(US) : 0.0;
  const double fall = branch.downstream.head_boundary ? sine * grid.segment_length(DS) : 0.0;
  for (const int K : one_to(grid.shape.layers)) {
    grid.layer_top_elevation(K, US - 1) = grid.layer_top_elevation(K, US) + rise;
    grid.layer_top_elevation(K, DS + 1) = grid.layer_top_elevation(K, DS) - fall;
  }
}

void lay_out_branch(Model& model, const Anchor& anchor) {
  const Branch& branch = model.branches(anchor.branch);
  const Grid& grid = model.grid;
  const auto bottom = [&](int I) { return grid.layer_top_elevation(grid.shape.layers, I); };
  const auto fall = [&](int I) {
    return grid.segment_centre_spacing(I) * branch.branch_slope_sine;
  };

  stack_layers(model, branch, anchor.segment, anchor.bottom);
  // Both loops take the drop between two neighbours from the spacing of the upstream one, so the
  // slope comes out the same wherever the anchor lies.
  for (const int I : Range{anchor.segment + 1, branch.branch_downstream_segment}) {
    stack_layers(model, branch, I, bottom(I - 1) - fall(I - 1));
  }
  for (const int I : Range{branch.branch_upstream_segment, anchor.segment - 1}.reversed()) {
    stack_layers(model, branch, I, bottom(I + 1) + fall(I));
  }
  place_boundary_segments(model.grid, branch);
}

/// Where branch JB hangs on a placed one, if the two meet.
std::optional<Anchor> anchor_on(const Model& model, int JB, const Branch& placed) {
  const Grid& grid = model.grid;
  const Branch& branch = model.branches(JB);
  const auto bottom = [&](int I) { return grid.layer_top_elevation(grid.shape.layers, I); };
  const auto half_fall = [&](const Branch& along, int I) {
    return 0.5 * along.branch_slope_sine * grid.segment_length(I);
  };
  const auto [US, DS] = branch.all_segments();

  if (const int mouth = branch.downstream.head_segment; placed.all_segments().contains(mouth)) {
    // Half a fall leads from a segment's centre to its end. With a sine of 0.01, a mouth 100 m
    // long and a last segment of 200 m, the anchor lies 0.5 + 1 = 1.5 m above the mouth's bottom.
    return Anchor{JB, DS, bottom(mouth) + half_fall(branch, mouth) + half_fall(branch, DS)};
  }
  // Here the placed branch begins at a segment of this one, so its bottom is carried up to its
  // upstream face. Only from the last segment is it another half segment to the centre.
  if (const int source = placed.upstream.head_segment; branch.all_segments().contains(source)) {
    const int first = placed.branch_upstream_segment;
    const double at_face = bottom(first) + half_fall(placed, first);
    return Anchor{JB, source, source == DS ? at_face + half_fall(branch, DS) : at_face};
  }
  if (const int source = branch.upstream.head_segment; placed.all_segments().contains(source)) {
    return Anchor{JB, US, bottom(source) - half_fall(branch, US)};
  }
  return std::nullopt;
}

Anchor next_anchor(const Model& model, Range branches, const Array<bool, 1>& placed) {
  for (const int JB : branches) {
    for (const int other : branches) {
      if (placed(JB) || !placed(other)) continue;
      if (const auto anchor = anchor_on(model, JB, model.branches(other))) return *anchor;
    }
  }
  // This search ends because the caller asks for an anchor only while a branch is still unplaced.
  int stranded = branches.first;
  while (placed(stranded)) ++stranded;
  model.branches(stranded).place.reject(
      "branch " + std::to_string(stranded) +
      " is not connected to the downstream branch of its sloping waterbody, so its elevation is "
      "unknown");
}

Anchor anchor_at_end(const Model& model, const Waterbody& waterbody, int JB) {
  return {JB, model.branches(JB).branch_downstream_segment, waterbody.bottom_elevation};
}

bool is_level(const Model& model, Range branches) {
  for (const int JB : branches) {
    if (model.branches(JB).branch_slope != 0) return false;
  }
  return true;
}

}  // namespace

void lay_out_layer_elevations(Model& model, int JW) {
  const Waterbody& waterbody = model.waterbodies(JW);
  const Range branches = waterbody.branches();
  // Without slopes every branch ends at the same bottom, so none needs a connection. A single
  // sloping branch sends the whole waterbody through the chain below.
  if (is_level(model, branches)) {
    for (const int JB : branches) lay_out_branch(model, anchor_at_end(model, waterbody, JB));
    return;
  }

  Array<bool, 1> placed(model.branches.size());
  for (const int count : one_to(branches.size())) {
    const Anchor anchor =
        count == 1 ? anchor_at_end(model, waterbody, waterbody.waterbody_downstream_branch)
                   : next_anchor(model, branches, placed);
    lay_out_branch(model, anchor);
    placed(anchor.branch) = true;
  }
}

}  // namespace pelmaridon
