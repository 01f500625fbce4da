#include "model/boundary_widths.hpp"

#include <algorithm>

namespace pelmaridon {
namespace {

/// A branch end and the segment beyond it.
struct EndSegments {
  int inner = 0;
  int boundary = 0;

  bool upstream() const { return boundary < inner; }
};

/// The layers of a segment as they stand at one of its faces, half a length up or down its slope.
class FaceProfile {
 public:
  FaceProfile(const Model& model, int JB, int I, bool upstream_face)
      : top_(model.grid.layer_top_elevation.slice(I)),
        width_(model.geometry.geometry_width.slice(I)),
        rise_((upstream_face ? 0.5 : -0.5) * model.branches(JB).branch_slope_sine *
              model.grid.segment_length(I)) {}

  double top(int K) const { return top_(K) + rise_; }
  double width(int K) const { return width_(K); }

  /// The layer from 2 on that holds an elevation; none under the grid.
  std::optional<int> layer_at(double elevation, bool interface_counts_upward) const {
    for (const int K : Range{2, lowest_layer()}) {
      if (interface_counts_upward ? elevation >= top(K + 1) : elevation > top(K + 1)) return K;
    }
    return std::nullopt;
  }

  /// The area between two elevations, of which the upper lies in layer `first`.
  double area(int first, double upper, double lower) const {
    double sum = 0;
    for (int K = first; K <= lowest_layer() && upper > lower; ++K) {
      const double next = std::max(top(K + 1), lower);
      sum += (upper - next) * width(K);
      upper = next;
    }
    return sum;
  }

 private:
  int lowest_layer() const { return top_.extent() - 1; }

  ConstColumn top_;
  ConstColumn width_;
  double rise_;  ///< of the face over the centre [m]
};

void copy_widths(PerCell& width, int from, int to) {
  for (const int K : one_to(width.extent(1) - 1)) width(K, to) = width(K, from);
}

/// Matches the layers by elevation, down to the first that begins under the head segment's bed.
std::optional<int> match_widths(Model& model, const LoopCursors& at, const BranchEnd& end,
                                EndSegments segments) {
  const Grid& grid = model.grid;
  const PerLayer& height = model.waterbodies(at.JW).waterbody_layer_height;
  const FaceProfile own(model, at.JB, segments.inner, segments.upstream());
  const FaceProfile far(model, end.head_branch, end.head_segment, !segments.upstream());
  const double far_grid_bottom = grid.layer_top_elevation(grid.shape.layers, end.head_segment);
  const Column width = model.geometry.geometry_width.slice(segments.boundary);

  for (const int K : one_to(grid.shape.layers - 1)) {
    const std::optional<int> met = far.layer_at(own.top(K), segments.upstream());
    const bool under_bed = met && *met > grid.segment_bottom_layer(end.head_segment);
    if (!met || under_bed) {
      width(K) = own.width(K);
    } else if (own.top(K) >= far.top(2) || own.top(K + 1) >= far.top(*met + 1)) {
      width(K) = far.width(*met);
    } else {
      width(K) = far.area(*met, own.top(K), own.top(K + 1)) / height(K);
    }

    const bool under_grid = far_grid_bottom > grid.layer_top_elevation(K, segments.inner);
    if (K > 1 && (under_grid || width(K) == 0)) width(K) = width(K - 1);
    if (under_bed) return std::max(K - 1, 1);
  }
  return std::nullopt;
}

std::optional<int> fit_end(Model& model, const LoopCursors& at, const BranchEnd& end,
                           bool meets_branch, EndSegments segments) {
  if (meets_branch && end.head_waterbody != at.JW) return match_widths(model, at, end, segments);
  copy_widths(model.geometry.geometry_width, meets_branch ? end.head_segment : segments.inner,
              segments.boundary);
  return std::nullopt;
}

}  // namespace

void extend_column_widths(CellGeometry& geometry, const Grid& grid, int I) {
  const Column width = geometry.geometry_width.slice(I);
  const int KB = grid.segment_bottom_layer(I);
  width(1) = width(2);
  for (const int K : Range{KB + 1, grid.shape.layers}) width(K) = width(KB);
}

JunctionBottoms fit_boundary_widths(Model& model, const LoopCursors& at) {
  const Branch& branch = model.branches(at.JB);
  const int US = branch.branch_upstream_segment;
  const bool meets_upstream =
      branch.upstream.internal_head || branch.branch_upstream_joined_in_line;
  return {
      .upstream = fit_end(model, at, branch.upstream, meets_upstream, {US, US - 1}),
      .downstream = fit_end(model, at, branch.downstream, branch.downstream.internal_head,
                            {at.DS, at.DS + 1}),
  };
}

}  // namespace pelmaridon
