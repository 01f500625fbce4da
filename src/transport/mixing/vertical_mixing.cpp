#include "transport/mixing/vertical_mixing.hpp"

#include <algorithm>

#include "support/record.hpp"
#include "transport/mixing/algebraic_mixing.hpp"
#include "transport/mixing/turbulence.hpp"

namespace pelmaridon {
namespace {

/// The most that the explicit terms of the transport may use [m2/s].
constexpr double explicit_diffusivity_limit = 0.01;

/// Large enough to mix an unstable pair of layers within one step [m2/s].
constexpr double convective_diffusivity = 1000.0;

void check_surface_treatment(TurbulenceSettings& settings, Warnings& warnings) {
  if (settings.eddy_viscosity_formula != EddyViscosityFormula::tke1) return;
  if (Range{1, 3}.contains(settings.TKEBC)) return;
  warnings.input.add(settings.TKEBC_place,
                     "the treatment of the surface by the closure with a wall function is 1, 2 "
                     "or 3; it is taken as 3, values fixed by the wind and the friction");
  settings.TKEBC = 3;
}

/// Over a sill that leaves a face one or two layers, no turbulence reaches down to the sill.
void calm_shallow_faces(const Grid& grid, const LoopCursors& at, PerCell& viscosity) {
  for (const int I : at.transport_faces()) {
    const int sill = grid.right_face_bottom_layer(I);
    if (Range{at.KT, at.KT + 1}.contains(sill) && sill < grid.segment_bottom_layer(I)) {
      viscosity(sill, I) = molecular_viscosity;
    }
  }
}

/// The closures work at the centres of the segments, the momentum balance at the faces. The last
/// face has no closure on its right, and keeps the value of its own segment.
void move_viscosity_to_faces(const Grid& grid, const LoopCursors& at, TurbulenceState& turbulence) {
  for (const int I : Range{at.upstream_transport_segment, at.downstream_transport_segment - 2}) {
    const Column viscosity = turbulence.vertical_eddy_viscosity.slice(I);
    const ConstColumn next = turbulence.vertical_eddy_viscosity.slice(I + 1);
    const auto [k, epsilon] = turbulence_column(turbulence, I);
    const int sill = grid.right_face_bottom_layer(I);
#pragma omp simd
    for (int K = at.KT; K < sill; ++K) viscosity(K) = 0.5 * (viscosity(K) + next(K));
    if (sill >= at.KT) viscosity(sill) = molecular_viscosity;
    for (const int K : Range{std::max(sill + 1, at.KT), grid.segment_bottom_layer(I) - 1}) {
      viscosity(K) = tke_cell_viscosity(k(K), epsilon(K));
    }
  }
}

/// The algebraic formulas work at the faces, the transport at the centres of the segments.
void move_diffusivity_to_centres(const Grid& grid, const LoopCursors& at, const PerCell& at_face,
                                 PerCell& diffusivity) {
  for (const int I : at.transport_faces()) {
    const int left = std::max(I - 1, at.upstream_transport_segment);
    for (const int K : Range{at.KT, grid.right_face_bottom_layer(I) - 1}) {
      diffusivity(K, I) = 0.5 * (at_face(K, I) + at_face(K, left));
    }
  }
}

/// The last segment has no face on its right. It takes the values on its left, as deep as
/// `neighbour_bottom` lets those reach.
void extend_to_last_segment(const Grid& grid, const LoopCursors& at, const PerCell& source,
                            View<const int, 1> neighbour_bottom, PerCell& diffusivity) {
  const int I = at.downstream_transport_segment;
  const int known_above = at.transport_faces().empty() ? at.KT : neighbour_bottom(I - 1);
  for (const int K : Range{at.KT, grid.segment_bottom_layer(I) - 1}) {
    diffusivity(K, I) = K < known_above ? source(K, I - 1) : 0.0;
  }
}

/// Water under the sill of its right face mixes like that upstream, or, in a hole, not at all.
void extend_under_sills(const Grid& grid, const LoopCursors& at, PerCell& diffusivity) {
  for (const int I : at.transport_faces()) {
    const int bottom = grid.segment_bottom_layer(I);
    const bool open_upstream =
        I > at.upstream_transport_segment && grid.segment_bottom_layer(I - 1) >= bottom;
    for (const int K : Range{std::max(grid.right_face_bottom_layer(I), at.KT), bottom - 1}) {
      diffusivity(K, I) = open_upstream ? diffusivity(K, I - 1) : molecular_diffusivity;
    }
  }
}

void scale_mixing_for_aeration(const Grid& grid, const LoopCursors& at, const Aeration& aeration,
                               PerCell& diffusivity) {
  for (const int I : at.segments()) {
    for (const int K : Range{at.KT, grid.segment_bottom_layer(I) - 1}) {
      diffusivity(K, I) *= aeration.aeration_mixing_factor(K, I);
    }
  }
}

/// Takes the capped copy, which never sees the convection, and closes the bed.
void add_convection(const Grid& grid, const LoopCursors& at, const PerCell& RHO,
                    TurbulenceState& turbulence) {
  for (const int I : at.transport_segments()) {
    const Column diffusivity = turbulence.transport_vertical_diffusivity.slice(I);
    const Column limited = turbulence.transport_vertical_diffusivity_limited.slice(I);
    const ConstColumn density = RHO.slice(I);
    const int bottom = grid.segment_bottom_layer(I);
#pragma omp simd
    for (int K = at.KT; K < bottom; ++K) {
      const double turbulent = diffusivity(K);
      limited(K) = turbulent < explicit_diffusivity_limit ? turbulent : explicit_diffusivity_limit;
      diffusivity(K) = density(K) > density(K + 1) ? convective_diffusivity : turbulent;
    }
    if (bottom >= at.KT) diffusivity(bottom) = limited(bottom) = 0.0;
  }
}

}  // namespace

VerticalMixing::VerticalMixing(Model& model)
    : k_epsilon_(model),
      wall_law_(model.dimensions.layer_count),
      vertical_eddy_diffusivity_(model.dimensions.shape()) {
  for (Waterbody& waterbody : model.waterbodies) {
    check_surface_treatment(waterbody.turbulence, model.warnings);
  }
  const int lowest_interface = model.dimensions.layer_count - 1;
  for (const auto& [segment, top, bottom] : model.grid.blocked_cells) {
    for (const Branch& branch : model.branches) {
      if (!branch.all_segments_and_boundaries().contains(segment)) continue;
      barriers_.push_back({.waterbody = branch.waterbody,
                           .segment = segment,
                           .interfaces = {top - 1, std::min(bottom, lowest_interface)}});
    }
  }
}

/// Where the wall function fails, the plain closure takes over from the next segment on.
void VerticalMixing::advance_closure(Model& model, const LoopCursors& at) {
  const TurbulenceSettings& settings = model.waterbodies(at.JW).turbulence;
  Range segments = at.transport_faces();
  while (!segments.empty() && settings.eddy_viscosity_formula == EddyViscosityFormula::tke1) {
    wall_law_.advance(model, at, segments.first++);
  }
  k_epsilon_.advance(model, at, segments);
}

void VerticalMixing::clear_viscosity_at_barriers(Model& model) const {
  for (const auto& [JW, I, interfaces] : barriers_) {
    const int KT = model.waterbodies(JW).waterbody_surface_layer;
    for (const int K : Range{std::max(interfaces.first, KT), interfaces.last}) {
      model.turbulence.vertical_eddy_viscosity(K, I) = 0.0;
    }
  }
}

void compute_vertical_mixing_coefficients(Model& model, const LoopCursors& at,
                                          VerticalMixing& mixing) {
  const Grid& grid = model.grid;
  TurbulenceState& turbulence = model.turbulence;
  PerCell& diffusivity = turbulence.transport_vertical_diffusivity;

  if (model.waterbodies(at.JW).turbulence.k_epsilon()) {
    mixing.advance_closure(model, at);
    calm_shallow_faces(grid, at, turbulence.vertical_eddy_viscosity);
    move_viscosity_to_faces(grid, at, turbulence);
    extend_to_last_segment(grid, at, diffusivity, grid.segment_bottom_layer, diffusivity);
  } else {
    PerCell& at_face = mixing.vertical_eddy_diffusivity_;
    for (const int I : at.transport_faces()) algebraic_mixing(model, at, I, at_face.slice(I));
    calm_shallow_faces(grid, at, turbulence.vertical_eddy_viscosity);
    move_diffusivity_to_centres(grid, at, at_face, diffusivity);
    extend_to_last_segment(grid, at, at_face, grid.right_face_bottom_layer, diffusivity);
  }
  mixing.clear_viscosity_at_barriers(model);
  extend_under_sills(grid, at, diffusivity);
  if (model.options.aeration_on) scale_mixing_for_aeration(grid, at, model.aeration, diffusivity);
  add_convection(grid, at, model.hydro.RHO, turbulence);
}

}  // namespace pelmaridon
