#include "driver/hydrodynamics/momentum.hpp"

#include "support/vector_loop.hpp"

namespace pelmaridon {
namespace {

double mean(double a, double b) { return 0.5 * (a + b); }

/// What a velocity carries: the value on the side it comes from. At rest, the first.
double upwind(double velocity, double before, double after) {
  return choose(velocity >= 0, before, after);
}

/// The stress on top of each cell of a face: what is left of the wind's, and the viscous shear
/// unless that is solved implicitly.
void compute_top_shear(Model& model, const LoopCursors& at, int I) {
  const PerCell& width = model.geometry.right_face_width;
  const PerCell& decay = model.wind.wind_stress_decay;
  const double wind = model.wind.longitudinal_wind_stress(I);
  const Range lower_layers = model.grid.face_layers(at.KT + 1, I);
  PerCell& top = model.hydro.top_shear_stress;

  // The stress is stored at KT but uses the width of layer KTI. This line and the next assign
  // rather than add, so nothing of the last step remains when the viscous part is added.
  top(at.KT, I) = wind * width(model.surface.KTI(I), I);
  // The decay factor of a layer belongs to its bottom, hence K - 1 for the top of cell K.
  vector_loop(lower_layers, [&](int K) { top(K, I) = decay(K - 1, I) * wind * width(K, I); });
  if (model.waterbodies(at.JW).turbulence.implicit_vertical_viscosity_on) return;

  const PerCell& U = model.hydro.U;
  const PerCell& viscosity = model.turbulence.vertical_eddy_viscosity;
  const PerCell& distance = model.geometry.layer_centre_distance_2;
  for (const int K : lower_layers) {
    // Positive when the upper layer is faster and drags the lower one along: U of 0.3 over 0.1,
    // viscosity 0.001, width 50 and distance 2 give 50 * 0.001 * 0.2 / 2 = 0.005.
    top(K, I) += mean(width(K - 1, I), width(K, I)) * viscosity(K - 1, I) *
                 (U(K - 1, I) - U(K, I)) / mean(distance(K - 1, I), distance(K - 1, I + 1));
  }
}

/// The stress on an interface acts on both of its cells, and the bed takes the last of the wind's.
void add_shear_from_below(Model& model, int KT, int I) {
  const PerCell& width = model.geometry.right_face_width;
  const PerCell& top = model.hydro.top_shear_stress;
  PerCell& bottom = model.hydro.bottom_shear_stress;
  const int lowest = model.grid.right_face_bottom_layer(I);

  // Adds to what the bottom stress already holds, and needs the top stresses of the whole column.
  // It stops one layer above the lowest, which has no cell below it.
  vector_store<layer_vector>(bottom.slice(I), {KT, lowest - 1},
                             [&](int K) { return bottom(K, I) + top(K + 1, I); });
  bottom(lowest, I) += model.wind.longitudinal_wind_stress(I) *
                       model.wind.wind_stress_decay(lowest, I) *
                       mean(width(lowest, I), width(lowest - 1, I));
}

void compute_longitudinal_exchange(Model& model, const LoopCursors& at, int I) {
  const Grid& grid = model.grid;
  const PerCell& U = model.hydro.U;
  const PerCell& area = model.geometry.cell_area_2;
  const double per_spacing = 1.0 / grid.segment_centre_spacing(I);
  const double per_length = 1.0 / grid.segment_length(I);
  const double per_next_length = 1.0 / grid.segment_length(I + 1);
  const double viscosity = model.waterbodies(at.JW).horizontal_eddy_viscosity;

  vector_loop<layer_vector>(grid.face_layers(at.KT, I), [&](int K) {
    const double before = U(K, I - 1);
    const double here = U(K, I);
    const double after = U(K, I + 1);
    const double left = mean(here, before);
    const double right = mean(here, after);
    const double left_area = area(K, I);
    const double right_area = area(K, I + 1);
    // With U of 0.2, 0.4 and 0.6, areas of 100 and a spacing of 1000, the means are 0.3 and 0.5
    // and the term is (100 * 0.5 * 0.4 - 100 * 0.3 * 0.2) / 1000 = 0.014.
    model.hydro.horizontal_momentum_advection(K, I) =
        (right_area * right * upwind(right, here, after) -
         left_area * left * upwind(left, before, here)) *
        per_spacing;
    model.hydro.horizontal_momentum_diffusion(K, I) =
        ((after - here) * right_area * per_next_length - (here - before) * left_area * per_length) *
        viscosity * per_spacing;
  });
}

void compute_vertical_advection(Model& model, int KT, int I) {
  const PerCell& U = model.hydro.U;
  const PerCell& W = model.hydro.W;
  const PerCell& width = model.geometry.right_face_width;
  // Holds the flux through the bottom of cell K, not yet a difference between two interfaces.
  // Positive W sinks and carries U of layer K; rising water carries that of K + 1.
  vector_loop<layer_vector>({KT, model.grid.segment_bottom_layer(I) - 1}, [&](int K) {
    const double sinking = mean(W(K, I + 1), W(K, I));
    model.hydro.vertical_momentum_advection(K, I) =
        mean(width(K, I), width(K + 1, I)) * sinking * upwind(sinking, U(K, I), U(K + 1, I));
  });
}

void compute_slope_gravity(Model& model, const LoopCursors& at) {
  const double sine = model.branches(at.JB).branch_channel_slope_sine;
  // Without a slope nothing is written, and the term keeps the 0 that clear_momentum_terms gave
  // it.
  if (sine == 0) return;
  const CellGeometry& geometry = model.geometry;
  PerCell& gravity = model.hydro.slope_gravity_term;
  for (const int I : Range{at.CUS - 1, at.DS}) {
    // The top layer's area is built from surface widths and face thickness: widths 90 and 110 with
    // thickness 2 give 200. Lower layers take theirs from BHR2.
    gravity(at.KT, I) = mean(geometry.surface_layer_width(I), geometry.surface_layer_width(I + 1)) *
                        geometry.right_face_layer_thickness(at.KT, I) * gravity_acceleration * sine;
    for (const int K : model.grid.wet_layers(at.KT + 1, I)) {
      gravity(K, I) = model.surface.BHR2(K, I) * gravity_acceleration * sine;
    }
  }
}

}  // namespace

void compute_momentum_terms(Model& model, const LoopCursors& at, WallFriction& friction) {
  for (const int I : at.transport_faces()) {
    // add_shear_from_below writes to the lowest layer without a test of its own, so a face without
    // layers must be skipped here.
    if (model.grid.face_layers(at.KT, I).empty()) continue;
    compute_top_shear(model, at, I);
    friction.compute(model, at, I);
    add_shear_from_below(model, at.KT, I);
  }
  for (const int I : at.interior_faces()) {
    compute_longitudinal_exchange(model, at, I);
    compute_vertical_advection(model, at.KT, I);
  }
  compute_slope_gravity(model, at);
}

// The loops write only the layers a face has at present, so cells that drop out would keep old
// values. A new term filled in that way belongs in this list.
void clear_momentum_terms(HydrodynamicVariables& hydro) {
  for (PerCell* term :
       {&hydro.top_shear_stress, &hydro.bottom_shear_stress, &hydro.horizontal_momentum_advection,
        &hydro.horizontal_momentum_diffusion, &hydro.vertical_momentum_advection,
        &hydro.horizontal_density_gradient, &hydro.horizontal_pressure_gradient,
        &hydro.slope_gravity_term, &hydro.junction_momentum_longitudinal}) {
    term->fill(0.0);
  }
}

}  // namespace pelmaridon
