/*
 * Holds steps that the turbulence closures share: wind and friction give k and epsilon in the
 * surface cell, and k and epsilon give viscosity and diffusivity down a column.
 * set_surface_turbulence supplies the upper end before a column is solved.
 * derive_mixing_coefficients follows the solve, works on the same turbulence state and leaves k
 * and epsilon floored for the next step.
 */
#include "transport/mixing/turbulence.hpp"

#include "support/vector_loop.hpp"

namespace pelmaridon {

double mean_height_over_bed(const Model& model, const LoopCursors& at, int I, double here,
                            double next) {
  const double cosine = model.branches(at.JB).branch_slope_cosine;
  const auto height = [&](int segment, double elevation) {
    const int bottom = model.grid.segment_bottom_layer(segment);
    return (elevation - model.grid.layer_top_elevation(bottom, segment) +
            model.surface.H2(bottom, I) * cosine) /
           cosine;
  };
  return (height(I, here) + height(I + 1, next)) * 0.5;
}

double hydraulic_radius(double area, double bed_width, double height) {
  // Over a much wider layer the exposed bed comes out negative, and only the walls are left.
  const double perimeter = bed_width + 2.0 * height;
  // A bed width of -6 m with walls of 2 m would make the perimeter -2 m, so 4 m is used; a width
  // of -3 m leaves 1 m, which stands.
  return area / (perimeter > 0.0 ? perimeter : 2.0 * height);
}

double surface_hydraulic_radius(const Model& model, int KT, int I) {
  const CellGeometry& geometry = model.geometry;
  const double bed_width =
      geometry.geometry_width(model.surface.KTI(I), I) - geometry.geometry_width(KT + 1, I);
  return hydraulic_radius(geometry.cell_area_1(KT, I), bed_width,
                          geometry.layer_centre_distance_1(KT, I));
}

double wind_shear_velocity(const Model& model, int KT, int I) {
  // A wind stress of 0.1 N/m2 on water of 1000 kg/m3 gives 0.01 m/s.
  return std::sqrt(model.wind.wind_drag_coefficient(I) * air_density *
                   square(model.wind.wind_speed_10m(I)) / model.hydro.RHO(KT, I));
}

double surface_area_ratio(const CellGeometry& geometry, int KT, int I) {
  return geometry.cell_area_2(KT, I) / geometry.cell_area_1(KT, I);
}

void set_surface_turbulence(Model& model, int KT, int I, double friction_velocity) {
  const auto [k, epsilon] = turbulence_column(model.turbulence, I);
  const double wind = wind_shear_velocity(model, KT, I);
  // A cell that has grown from 100 m2 to 125 m2 gets 0.8 of the undiluted values.
  const double dilution = surface_area_ratio(model.geometry, KT, I);
  k(KT) = (square(wind) + square(friction_velocity)) * wall_energy_ratio * dilution;
  epsilon(KT) = (cube(wind) + cube(friction_velocity)) * 5.0 / model.surface.H1(KT, I) * dilution;
}

void derive_mixing_coefficients(Model& model, const LoopCursors& at, int I) {
  const Range layers = model.grid.wet_layers(at.KT, I);
  if (layers.empty()) return;

  const Column k = turbulence_column(model.turbulence, I).k;
  const Column epsilon = turbulence_column(model.turbulence, I).epsilon;
  // The floors are applied on reading, because the first loop also needs layer K + 1, and the
  // arrays themselves are floored only after it.
  const auto floored_k = [k](int K) { return at_least(minimum_turbulent_energy, k(K)); };
  const auto floored_epsilon = [epsilon](int K) {
    return at_least(minimum_dissipation_rate, epsilon(K));
  };
  const auto in_cell = [&](int K) { return tke_cell_viscosity(floored_k(K), floored_epsilon(K)); };

  const double maximum = model.waterbodies(at.JW).turbulence.maximum_vertical_viscosity;
  const Column viscosity = model.turbulence.vertical_eddy_viscosity.slice(I);
  const Column diffusivity = model.turbulence.transport_vertical_diffusivity.slice(I);
  vector_loop<layer_vector>({layers.first, layers.last - 1}, [&](int K) {
    // Cells of 9e-4 and 3e-4 m2/s give 6e-4 at the interface between them and, within the limits,
    // a diffusivity of 8.4e-5. The maximum is applied last and so wins over the molecular floor.
    const double mean = at_least(molecular_viscosity, (in_cell(K) + in_cell(K + 1)) * 0.5);
    viscosity(K) = mean < maximum ? mean : maximum;
    diffusivity(K) = eddy_diffusivity(viscosity(K));
  });
  viscosity(layers.last) = molecular_viscosity;

  vector_loop<layer_vector>(layers, [&](int K) {
    k(K) = floored_k(K);
    epsilon(K) = floored_epsilon(K);
  });
}

}  // namespace pelmaridon
