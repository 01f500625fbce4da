#pragma once

// The faces of one segment's cells in the step in hand. They are cheaper to form, a vector at a
// time, than to fetch from arrays over the whole grid.

#include "model/loop_cursors.hpp"
#include "transport/cell_masks.hpp"
#include "transport/face.hpp"

namespace pelmaridon {

/// The right faces of segment I. What passes the ends of a branch is a source, not a flux.
template <TransportScheme scheme>
class RightFaces {
 public:
  RightFaces(const Model& model, const CellMasks& masks, const LoopCursors& at, int I)
      : model_(model),
        masks_(masks),
        I_(I),
        layers_(model.grid.face_layers(at.KT, I)),
        DLT_(model.time.DLT),
        length_before_2_(model.grid.segment_length(I - 1)),
        length_before_(model.grid.segment_length(I)),
        length_after_(model.grid.segment_length(I + 1)),
        length_after_2_(model.grid.segment_length(I + 2)),
        after_2_in_branch_(I + 2 <= at.DS ? 1 : 0) {}

  /// Those with water on both sides.
  Range layers() const { return layers_; }

  Face operator()(int K) const {
    constexpr double one_sixth = 0.1666667;
    const PerCell& U = model_.hydro.U;
    const FaceMotion motion{.velocity = U(K, I_),
                            .area = model_.surface.BHR1(K, I_) * masks_.unblocked(K, I_),
                            .diffusivity = model_.turbulence.horizontal_dispersion(K, I_)};
    const bool forward = motion.velocity >= 0;
    const auto on_upstream_side = [forward](double left, double right) {
      return choose(forward, left, right);
    };

    const Stencil lengths{on_upstream_side(length_before_2_, length_after_2_),
                          on_upstream_side(length_before_, length_after_),
                          on_upstream_side(length_after_, length_before_)};
    const double far_wet = on_upstream_side(masks_.wet(K, I_ - 1), masks_.wet(K, I_ + 2));
    const Stencil wet_lengths{choose(far_wet > 0, lengths.far, lengths.upstream), lengths.upstream,
                              lengths.downstream};
    Face face = weigh_face<scheme>(motion, wet_lengths, DLT_, one_sixth);
    face.shape = shape_weights(lengths);

    // The far cell counts when the water at its right face moves the same way, and can get here.
    const double approach =
        on_upstream_side(U(K, I_ - 1) * masks_.unblocked(K, I_ - 1),
                         -U(K, I_ + 2) * masks_.unblocked(K, I_ + 1) * after_2_in_branch_);
    face.far_counts = choose(approach > 0, far_wet, 0);
    return face;
  }

 private:
  const Model& model_;
  const CellMasks& masks_;
  int I_;
  Range layers_;
  double DLT_;
  double length_before_2_;  ///< of the two segments on either side of the faces [m]
  double length_before_;
  double length_after_;
  double length_after_2_;
  double after_2_in_branch_;  ///< 1, or 0 for the boundary segment
};

/// The interfaces of segment I, for the explicit share of the vertical advection.
template <TransportScheme scheme>
class Interfaces {
 public:
  Interfaces(const Model& model, const CellMasks& masks, const LoopCursors& at, int I)
      : model_(model),
        masks_(masks),
        I_(I),
        layers_{at.KT, model.grid.segment_bottom_layer(I) - 1},
        DLT_(model.time.DLT),
        explicit_length_((1 - model.waterbodies(at.JW).transport_time_weight) *
                         model.grid.segment_length(I)) {}

  /// Those with water on both sides, by the layer above.
  Range layers() const { return layers_; }

  Face operator()(int K) const {
    constexpr double one_sixth = 0.16666667;
    const PerCell& H1 = model_.surface.H1;
    const FaceMotion motion{
        .velocity = model_.hydro.W(K, I_),
        .area = model_.geometry.layer_bottom_width(K, I_) * explicit_length_,
        .diffusivity = model_.turbulence.transport_vertical_diffusivity_limited(K, I_)};
    const bool downward = motion.velocity >= 0;
    const auto on_upstream_side = [downward](double upper, double lower) {
      return choose(downward, upper, lower);
    };

    // Water that sinks from the surface cell has nothing behind it: the cell stands in for the far
    // one, and the limiter takes the three as even.
    const double far_wet = on_upstream_side(masks_.wet(K - 1, I_), masks_.wet(K + 2, I_));
    const bool from_surface = downward & (far_wet == 0);
    const double far = on_upstream_side(H1(K - 1, I_), H1(K + 2, I_));
    const double upstream = on_upstream_side(H1(K, I_), H1(K + 1, I_));
    const double downstream = on_upstream_side(H1(K + 1, I_), H1(K, I_));
    const Stencil heights{choose(from_surface, upstream, far), upstream, downstream};

    Face face = weigh_face<scheme>(motion, heights, DLT_, one_sixth);
    face.shape = shape_weights({heights.far, upstream, choose(from_surface, upstream, downstream)});
    face.far_counts = far_wet;
    return face;
  }

 private:
  const Model& model_;
  const CellMasks& masks_;
  int I_;
  Range layers_;
  double DLT_;
  double explicit_length_;  ///< the segment's length times the explicit share [m]
};

}  // namespace pelmaridon
