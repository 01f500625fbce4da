// Water that enters a segment from the side pushes along the segment's axis and stirs across it.

#include <cmath>

#include "boundary/junctions/junction_mapping.hpp"

namespace pelmaridon {
namespace {

/// The outermost segment of the joining branch, active or dry.
int outermost_segment(const Junction& junction) {
  const Range segments = junction.branch().all_segments();
  return junction.side() == Side::upstream ? segments.first : segments.last;
}

/// Between the far segment and the joining branch [rad].
double junction_orientation_difference(const Grid& grid, const Junction& junction) {
  return grid.segment_orientation(junction.far_segment()) -
         grid.segment_orientation(outermost_segment(junction));
}

/// Within a waterbody the layers match, and only those that leave the joining branch count.
void add_side_inflow(Model& model, const Junction& junction, int KT) {
  HydrodynamicVariables& hydro = model.hydro;
  const int I = junction.far_segment();
  const double angle = junction_orientation_difference(model.grid, junction);
  const double along = std::cos(angle) / (model.grid.segment_length(I) * model.time.DLT);
  const double across = std::abs(std::sin(angle)) / model.time.DLT;
  const bool upstream = junction.side() == Side::upstream;

  for (const int K : model.grid.face_layers(KT, I)) {
    const double u = hydro.U(K, outermost_segment(junction));
    if (upstream ? u >= 0.0 : u < 0.0) continue;
    const double volume = junction.end().layer_volume(K);
    hydro.junction_momentum_longitudinal(K, I) += std::abs(u) * volume * along;
    hydro.junction_momentum_lateral(K, I) += (upstream ? std::abs(volume) : volume) * across;
  }
}

/// Of the right face of segment I, at the start of the step [m2].
double face_area(const Model& model, const LayerStack& stack, int K, int I) {
  return K == stack.layers.first ? model.surface.BHR2(K, I)
                                 : model.geometry.right_face_layer_area(K, I);
}

/// The flow whose speed a receiving layer feels: that of the whole joining layer if it lies within
/// one, and otherwise that of the slices of the joining layers which end within it [m3/s].
double driving_flow(const Model& model, const Junction& junction, const LayerStack& joining,
                    std::span<const LayerOverlap> slices, double receiver_bottom) {
  const auto face_flow = [&, face = junction.face()](int K) {
    return model.hydro.U(K, face) * face_area(model, joining, K, face);
  };
  const int first = slices.front().source;
  if (joining.bottom(first) <= receiver_bottom) return face_flow(first);

  double flow = 0.0;
  for (const LayerOverlap& slice : slices) {
    if (joining.bottom(slice.source) < receiver_bottom) break;
    flow += slice.share * face_flow(slice.source);
  }
  return flow;
}

/// The stress f/8 x density x speed^2 of the flow that enters across the axis.
void set_additional_shear(Model& model, const LoopCursors& at) {
  const Waterbody& waterbody = model.waterbodies(at.JW);
  // Only the algebraic mixing formulas take it up.
  if (waterbody.turbulence.k_epsilon()) return;
  const double friction = waterbody.interfacial_friction_factor * 0.125;

  for (const int I : at.transport_faces()) {
    const double length = model.grid.segment_length(I);
    const ConstColumn inflow = model.hydro.junction_momentum_lateral.slice(I);
    const ConstColumn thickness = model.surface.H2.slice(I);
    const ConstColumn density = model.hydro.RHO.slice(I);
    const Column shear = model.turbulence.additional_shear_term.slice(I);
    for (const int K : model.grid.face_layers(at.KT, I)) {
      const double speed = inflow(K) == 0.0 ? 0.0 : inflow(K) / (thickness(K) * length);
      shear(K) = density(K) * friction * (speed * speed);
    }
  }
}

}  // namespace

void JunctionMapping::add_junction_momentum(Model& model, const LoopCursors& at) {
  for (const auto& [JB, side] : ends_meeting_branch_(at.JB)) {
    const Junction junction(model, JB, side);
    if (!at.transport_faces().contains(junction.far_segment())) continue;
    if (junction.within_waterbody()) {
      add_side_inflow(model, junction, at.KT);
    } else {
      map_side_velocities(model, junction);
    }
  }
  set_additional_shear(model, at);
}

/// Between waterbodies, flow in either direction adds momentum.
void JunctionMapping::map_side_velocities(Model& model, const Junction& junction) {
  const int I = junction.far_segment();
  const double angle = junction_orientation_difference(model.grid, junction);
  const double along = std::cos(angle) / model.grid.segment_length(I);
  const double across = std::sin(angle);
  const LayerStack joining = junction.end_layers();
  const LayerStack receiving = junction.far_layers();

  overlap_layers(joining, receiving, UnderBed::left_out, slices_);
  for_each_receiver(slices_, [&](int K, std::span<const LayerOverlap> slices) {
    double volume = 0.0;
    for (const LayerOverlap& slice : slices) {
      volume += slice.share * junction.end().layer_volume(slice.source);
    }
    if (volume == 0.0) return;
    const double inflow = volume / model.time.DLT;
    const double speed = driving_flow(model, junction, joining, slices, receiving.bottom(K)) /
                         face_area(model, receiving, K, I);
    model.hydro.junction_momentum_longitudinal(K, I) += std::abs(speed * inflow * along);
    model.hydro.junction_momentum_lateral(K, I) += std::abs(inflow * across);
  });
}

}  // namespace pelmaridon
