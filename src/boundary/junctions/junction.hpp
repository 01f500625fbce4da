#pragma once

#include <algorithm>

#include "boundary/junctions/layer_overlap.hpp"
#include "model/model.hpp"

namespace pelmaridon {

/// One of the two ends of a branch.
enum class Side { upstream, downstream };

/// A branch end and the segment of another branch that it meets, as both stand now.
class Junction {
 public:
  Junction(const Model& model, int JB, Side side)
      : model_(model), branch_(model.branches(JB)), side_(side) {}

  const Branch& branch() const { return branch_; }
  Side side() const { return side_; }
  const BranchEnd& end() const { return downstream() ? branch_.downstream : branch_.upstream; }

  /// Turns a flow that is positive downstream into one that is positive out of the branch.
  int outward() const { return downstream() ? 1 : -1; }

  /// The active segment at this end, the boundary segment beyond it, and the one of the two whose
  /// right face lies between them.
  int end_segment() const { return downstream() ? branch_.branch_downstream_segment : branch_.CUS; }
  int boundary_segment() const { return end_segment() + outward(); }
  int face() const { return std::min(end_segment(), boundary_segment()); }

  int far_segment() const { return end().current_head_segment; }
  bool within_waterbody() const { return far_branch().waterbody == branch_.waterbody; }

  /// Whether each of the two branches names the other's end, so that they form one channel.
  bool end_to_end() const {
    const Branch& upper = downstream() ? branch_ : far_branch();
    const Branch& lower = downstream() ? far_branch() : branch_;
    return upper.downstream.head_segment == lower.branch_upstream_segment &&
           lower.upstream.head_segment == upper.branch_downstream_segment;
  }

  /// The end segment's layers at its outer face.
  LayerStack end_layers() const { return stack(branch_, end_segment(), outward()); }

  /// The far segment's layers at its centre, and at the face that it turns to the branch.
  LayerStack far_layers() const { return stack(far_branch(), far_segment(), 0); }
  LayerStack far_layers_at_face() const { return stack(far_branch(), far_segment(), -outward()); }

 private:
  bool downstream() const { return side_ == Side::downstream; }
  const Branch& far_branch() const { return model_.branches(end().head_branch); }

  /// The layers of segment I, `half_lengths` downstream of its centre.
  LayerStack stack(const Branch& branch, int I, int half_lengths) const {
    const Grid& grid = model_.grid;
    const int KT = model_.waterbodies(branch.waterbody).waterbody_surface_layer;
    return {
        .layers = grid.wet_layers(KT, I),
        .layer_tops = grid.layer_top_elevation.slice(I),
        .surface = model_.surface.ELWS(I),
        .rise = -half_lengths * 0.5 * branch.branch_slope_sine * grid.segment_length(I),
    };
  }

  const Model& model_;
  const Branch& branch_;
  Side side_;
};

}  // namespace pelmaridon
