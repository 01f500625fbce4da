/*
 * Advances k and epsilon by one step at the centres of the segments: sources are explicit,
 * vertical diffusion is solved implicitly, and viscosity and diffusivity follow from the result.
 * The method advance renews the cached friction and exchange factors, builds the rows of
 * diffusion_ from them and the flow, solves and derives the coefficients. The factors have to
 * precede the rows, and both the interior and the end rows have to be set before the solve.
 */
#include "transport/mixing/k_epsilon_closure.hpp"

#include <cmath>

#include "model/plant_drag.hpp"
#include "support/vector_loop.hpp"
#include "transport/mixing/turbulence.hpp"

namespace pelmaridon {
namespace {

// Forms g n^2 / R^(1/3): n of 0.03 at a radius of 8 m gives about 0.0044. With active macrophytes
// n is replaced by a value for this cell.
double manning_friction_factor(const Model& model, int KT, int K, int I, double radius) {
  double n = model.grid.friction_coefficient(I);
  if (model.options.macrophytes_active) n = macrophyte_manning(model, radius, n, KT, K, I);
  return gravity_acceleration * n * n / std::pow(radius, 0.33333333);
}

// The bed that a layer touches is the ledge by which it is wider than the next one: widths of 50 m
// and 40 m leave 10 m.
double layer_hydraulic_radius(const CellGeometry& geometry, int K, int I, double height) {
  const double bed_width = geometry.geometry_width(K, I) - geometry.geometry_width(K + 1, I);
  return hydraulic_radius(geometry.layer_area(K, I), bed_width, height);
}

double friction_factor(const Model& model, const LoopCursors& at, int K, int I) {
  const Waterbody& waterbody = model.waterbodies(at.JW);
  if (!waterbody.manning_friction) return chezy_friction_factor(model.grid.friction_coefficient(I));
  const double radius = K == at.KT ? surface_hydraulic_radius(model, K, I)
                                   : layer_hydraulic_radius(model.geometry, K, I,
                                                            waterbody.waterbody_layer_height(K));
  return manning_friction_factor(model, at.KT, K, I, radius);
}

}  // namespace

KEpsilonClosure::KEpsilonClosure(const Model& model)
    : buoyancy_factor_(model.dimensions.layer_count, model.waterbodies.size()),
      shear_factor_(buoyancy_factor_),
      origin_(model.dimensions.segment_count),
      friction_factor_(model.dimensions.shape()),
      wall_energy_(model.dimensions.shape()),
      wall_dissipation_(model.dimensions.shape()),
      exchange_above_(model.dimensions.shape()),
      exchange_below_(model.dimensions.shape()),
      diffusion_(model.dimensions.shape()),
      at_rest_(model.dimensions.layer_count) {
  for (const int JW : model.waterbodies.numbers()) {
    const PerLayer& height = model.waterbodies(JW).waterbody_layer_height;
    // Stops one layer short because the shear factor reads the height of layer K + 1. Heights of 2
    // m and 4 m put the centres 3 m apart, which gives 1/3.
    for (const int K : one_to(model.dimensions.layer_count - 1)) {
      buoyancy_factor_(K, JW) = gravity_acceleration / (height(K) * reference_water_density);
      shear_factor_(K, JW) = 1.0 / (height(K) * 0.5 + height(K + 1) * 0.5);
    }
  }
}

void KEpsilonClosure::advance(Model& model, const LoopCursors& at, Range segments) {
  const SegmentArray<int>& bottom = model.grid.segment_bottom_layer;
  const auto each_wet_segment = [&](const auto& work) {
    for (const int I : segments) {
      // A segment whose bottom is layer 4 while KT is 5 has no wet cell and gets no rows.
      if (bottom(I) >= at.KT) work(I);
    }
  };

  // Stage by stage, so that no segment waits for its own last power or root.
  each_wet_segment(
      [&](int I) { friction_factor_(at.KT, I) = friction_factor(model, at, at.KT, I); });
  // Needs the surface friction factor set just before, which enters the wall term of layer KT + 1.
  each_wet_segment([&](int I) { update_factors(model, at, I); });
  each_wet_segment([&](int I) { assemble_interior(model, at, I); });
  each_wet_segment([&](int I) { assemble_ends(model, at, I); });

  diffusion_.solve({segments, at.KT, bottom}, model.turbulence);
  for (const int I : segments) derive_mixing_coefficients(model, at, I);
}

void KEpsilonClosure::update_factors(const Model& model, const LoopCursors& at, int I) {
  const Grid& grid = model.grid;
  const ColumnOrigin origin{grid.revision, grid.wet_layers(at.KT, I), grid.friction_coefficient(I)};
  const Range interior{at.KT + 1, origin.layers.last - 1};

  // A change of grid revision, wet layers or friction coefficient renews the whole interior.
  // Otherwise layer KT + 1 alone is renewed, because its upper interface and wall term depend on
  // the surface cell.
  if (origin != origin_(I)) {
    origin_(I) = origin;
    // Runs downward, as each layer reads the friction factor of the one above.
    for (const int K : interior) derive_cell_factors(model, at, K, I);
  } else if (!interior.empty()) {
    derive_factors_from_above(model.geometry, interior.first, I);
  }
}

void KEpsilonClosure::derive_cell_factors(const Model& model, const LoopCursors& at, int K, int I) {
  const CellGeometry& geometry = model.geometry;
  friction_factor_(K, I) = friction_factor(model, at, K, I);
  wall_energy_(K, I) = friction_factor_(K, I) / (geometry.geometry_width(K, I) * 0.5);
  exchange_below_(K, I) = geometry.layer_bottom_width(K, I) /
                          (geometry.layer_centre_distance_1(K, I) * geometry.cell_area_1(K, I));
  derive_factors_from_above(geometry, K, I);
}

/// The factors of layer K that depend on the layer above it.
void KEpsilonClosure::derive_factors_from_above(const CellGeometry& geometry, int K, int I) {
  wall_dissipation_(K, I) = 10.0 * side_wall_factor(friction_factor_(K - 1, I)) /
                            square(geometry.geometry_width(K, I) * 0.5);
  // This is the interface of exchange_below_ in layer K - 1, divided by this cell's area instead.
  // Between two interior layers, diffusion thus gives one what it takes from the other.
  exchange_above_(K, I) = geometry.layer_bottom_width(K - 1, I) /
                          (geometry.layer_centre_distance_1(K - 1, I) * geometry.cell_area_1(K, I));
}

/// Sources and sinks are explicit, diffusion is implicit; all use the viscosity of the last step.
void KEpsilonClosure::assemble_interior(Model& model, const LoopCursors& at, int I) {
  const Column k = turbulence_column(model.turbulence, I).k;
  const Column epsilon = turbulence_column(model.turbulence, I).epsilon;
  const FaceVelocities flow = face_velocities(model.hydro.U, at, I, at_rest_);
  const ConstColumn viscosity = model.turbulence.vertical_eddy_viscosity.slice(I);
  const ConstColumn density = model.hydro.RHO.slice(I);
  const ConstColumn buoyancy_factor = buoyancy_factor_.slice(at.JW);
  const ConstColumn shear_factor = shear_factor_.slice(at.JW);
  const ConstColumn wall_energy = wall_energy_.slice(I);
  const ConstColumn wall_dissipation = wall_dissipation_.slice(I);
  const ConstColumn exchange_above = exchange_above_.slice(I);
  const ConstColumn exchange_below = exchange_below_.slice(I);
  const double DLT = model.time.DLT;
  const int KB = model.grid.segment_bottom_layer(I);

  // Empty in a column of one or two layers. Each pass writes its own row alone, so the passes can
  // run as vectors.
  vector_loop<layer_vector>({at.KT + 1, KB - 1}, [&](int K) {
    const double speed = flow.speed(K);
    const double shear = (flow.at_centre(K) - flow.at_centre(K + 1)) * shear_factor(K);
    const double production = square(shear) * viscosity(K);
    // Density that grows downward drains k. An unstable pair counts as 0 rather than as a gain;
    // add_convection mixes it later through a large diffusivity.
    const double buoyancy =
        at_least(0.0, viscosity(K) * (density(K + 1) - density(K)) * buoyancy_factor(K));
    const double k_rate = production - epsilon(K) + wall_energy(K) * cube(speed) - buoyancy;
    // Divides by k, and so relies on the floor that derive_mixing_coefficients puts under it at
    // the end of a step.
    const double epsilon_rate = dissipation_source(k(K), epsilon(K), production) +
                                wall_dissipation(K) * square(square(speed));

    // viscosity(K) belongs to the interface under layer K, so the exchange with the layer above
    // takes the entry of K - 1.
    const double above = DLT * exchange_above(K) * viscosity(K - 1);
    const double below = DLT * exchange_below(K) * viscosity(K);
    diffusion_.set_row(K, I, above, below, {k(K) + DLT * k_rate, epsilon(K) + DLT * epsilon_rate});
  });
}

/// The surface values are set anew. The bottom values go half way to those of the bed's friction,
/// for which the factor of the layer above stands.
void KEpsilonClosure::assemble_ends(Model& model, const LoopCursors& at, int I) {
  const auto [k, epsilon] = turbulence_column(model.turbulence, I);
  const FaceVelocities flow = face_velocities(model.hydro.U, at, I, at_rest_);
  const int KT = at.KT;
  const int KB = model.grid.segment_bottom_layer(I);

  // Has to come before the bed values. In a column of one layer KB equals KT, and the bed's values
  // are then averaged with the surface values instead of being overwritten by them.
  set_surface_turbulence(model, KT, I, flow.speed(KT) * std::sqrt(friction_factor_(KT, I)));

  const double at_bed = flow.speed(KB) * std::sqrt(friction_factor_(std::max(KB - 1, KT), I));
  const double height = model.waterbodies(at.JW).waterbody_layer_height(KB);
  k(KB) = (wall_energy_ratio * square(at_bed) + k(KB)) * 0.5;
  epsilon(KB) = (5.0 * cube(at_bed) / height + epsilon(KB)) * 0.5;

  for (const int K : {KT, KB}) diffusion_.fix_row(K, I, {k(K), epsilon(K)});
}

}  // namespace pelmaridon
