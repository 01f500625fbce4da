/*
 * Sums the density in each column downward into the pressure at the cell bottoms, then differences
 * neighbouring columns into a force that the momentum balance subtracts. Both public functions
 * share these steps and differ in the thickness of the surface cell: the full layer height for the
 * density gradient, H1 for the pressure gradient. Each call overwrites the pressure array for its
 * branch, so the values left there belong to the latest one.
 */
#include "driver/hydrodynamics/pressure.hpp"

#include "support/vector_loop.hpp"

namespace pelmaridon {
namespace {

/// Sums the weight of the water down each column; `surface_thickness`(I) is that of its top cell.
void integrate_pressure(const Model& model, const LoopCursors& at, auto surface_thickness,
                        PerCell& P) {
  const PerCell& RHO = model.hydro.RHO;
  const PerLayer& height = model.waterbodies(at.JW).waterbody_layer_height;
  const double cosine = model.branches(at.JB).branch_slope_cosine;
  const auto weight = [cosine](double density, double thickness) {
    return density * gravity_acceleration * thickness * cosine;
  };
  for (const int I : at.transport_segments()) {
    double pressure = P(at.KT, I) = weight(RHO(at.KT, I), surface_thickness(I));
    for (const int K : model.grid.wet_layers(at.KT + 1, I)) {
      pressure += weight(RHO(K, I), height(K));
      P(K, I) = pressure;
    }
  }
}

/// Under the surface cell, the force follows the mean of the differences at a cell's top and
/// bottom.
void difference_under_surface(const Model& model, int KT, int I, const PerCell& P,
                              PerCell& gradient) {
  const PerCell& BHR2 = model.surface.BHR2;
  const double factor = model.grid.density_gradient_factor(I);
  // Layer K takes the pressure at the bottom of K - 1 as that at its own top, so the columns on
  // both sides of the face must be summed from KT down first.
  vector_loop<layer_vector>(model.grid.face_layers(KT + 1, I), [&](int K) {
    gradient(K, I) =
        BHR2(K, I) * factor * ((P(K - 1, I + 1) - P(K - 1, I)) + (P(K, I + 1) - P(K, I)));
  });
}

double surface_face_factor(const Model& model, int I) {
  const PerSegment& width = model.geometry.surface_layer_width;
  return (width(I) + width(I + 1)) * model.grid.density_gradient_factor(I) * 0.5;
}

}  // namespace

void compute_horizontal_density_gradient(Model& model, const LoopCursors& at,
                                         PerCell& hydrostatic_pressure) {
  const PerCell& P = hydrostatic_pressure;
  PerCell& gradient = model.hydro.horizontal_density_gradient;
  const int KT = at.KT;
  const double height = model.waterbodies(at.JW).waterbody_layer_height(KT);

  integrate_pressure(
      model, at, [height](int /*I*/) { return height; }, hydrostatic_pressure);
  for (const int I : at.transport_faces()) {
    // The pressure at the surface is zero on both sides, so the difference at the cell's bottom
    // stands alone here.
    gradient(KT, I) = surface_face_factor(model, I) * height * (P(KT, I + 1) - P(KT, I));
    difference_under_surface(model, KT, I, P, gradient);
  }
}

void compute_horizontal_pressure_gradient(Model& model, const LoopCursors& at,
                                          PerCell& hydrostatic_pressure) {
  const PerCell& P = hydrostatic_pressure;
  const PerCell& H1 = model.surface.H1;
  PerCell& gradient = model.hydro.horizontal_pressure_gradient;
  const int KT = at.KT;

  integrate_pressure(
      model, at, [&H1, KT](int I) { return H1(KT, I); }, hydrostatic_pressure);
  for (const int I : at.transport_faces()) {
    // Each side weighs its pressure by its own thickness, since the two surfaces can differ:
    // thicknesses of 2 and 1 with pressures of 20 and 10 give 10 - 40 = -30, which drives water
    // toward I + 1.
    gradient(KT, I) =
        surface_face_factor(model, I) * (H1(KT, I + 1) * P(KT, I + 1) - H1(KT, I) * P(KT, I));
    difference_under_surface(model, KT, I, P, gradient);
  }
}

}  // namespace pelmaridon
