/*
 * Derives the lengths, spacings, fetches and layer elevations that stay fixed while the water
 * level moves, and notes the smallest and largest cell sizes. Each branch is handled by itself,
 * from the segment lengths of the input; the layers follow for each waterbody.
 */
#include "init/fixed_grid.hpp"

#include <algorithm>

#include "init/layer_elevations.hpp"

namespace pelmaridon {
namespace {

void space_segments(Grid& grid, const Branch& branch) {
  const auto [US, DS] = branch.all_segments();
  PerSegment& length = grid.segment_length;
  PerSegment& spacing = grid.segment_centre_spacing;
  // The boundary segments borrow their neighbours' lengths first, as the spacing next to them is
  // computed from these.
  length(US - 1) = length(US);
  length(DS + 1) = length(DS);
  for (const int I : Range{US - 1, DS}) spacing(I) = (length(I) + length(I + 1)) * 0.5;
  spacing(DS + 1) = length(DS);

  PerSegment& factor = grid.density_gradient_factor;
  for (const int I : branch.all_segments())
    factor(I) = 0.5 / (reference_water_density * spacing(I));
  // Copied from US, so the loop above must have run.
  if (branch.upstream.head_boundary) factor(US - 1) = factor(US);
}

// Each sum includes the segment itself: lengths 100, 200, 300 give downstream fetches 100, 300,
// 600 and upstream fetches 600, 500, 300.
void measure_fetch(Grid& grid, Range segments) {
  double fetch = 0;
  for (const int I : segments) grid.downstream_fetch(I) = fetch += grid.segment_length(I);
  fetch = 0;
  for (const int I : segments.reversed()) grid.upstream_fetch(I) = fetch += grid.segment_length(I);
}

// Only widens the extremes already held and does not reset them. The last layer and the boundary
// segments are left out.
void record_size_extremes(Model& model) {
  RunStatistics& statistics = model.statistics;
  for (const Waterbody& waterbody : model.waterbodies) {
    for (const int K : one_to(model.dimensions.layer_count - 1)) {
      const double height = waterbody.waterbody_layer_height(K);
      statistics.min_layer_height = std::min(statistics.min_layer_height, height);
      statistics.max_layer_height = std::max(statistics.max_layer_height, height);
    }
  }
  for (const Branch& branch : model.branches) {
    for (const int I : branch.all_segments()) {
      const double length = model.grid.segment_length(I);
      statistics.min_segment_length = std::min(statistics.min_segment_length, length);
      statistics.max_segment_length = std::max(statistics.max_segment_length, length);
    }
  }
}

}  // namespace

void init_fixed_grid(Model& model) {
  for (const Branch& branch : model.branches) {
    space_segments(model.grid, branch);
    measure_fetch(model.grid, branch.all_segments());
  }
  for (const int JW : model.waterbodies.numbers()) lay_out_layer_elevations(model, JW);
  record_size_extremes(model);
}

}  // namespace pelmaridon
