#pragma once

// The constants and formulas that the mixing schemes share. In the two closures, k is the
// turbulent kinetic energy [m2/s2] and epsilon its dissipation rate [m2/s3].

#include <cmath>

#include "model/loop_cursors.hpp"
#include "support/powers.hpp"

namespace pelmaridon {

inline constexpr double von_karman = 0.41;

/// k over the square of the shear velocity, where production and dissipation balance at a wall.
inline constexpr double wall_energy_ratio = 3.33;

/// Viscosity over the diffusivity of k, and over that of epsilon.
inline constexpr double energy_prandtl_number = 1.0;
inline constexpr double dissipation_prandtl_number = 1.3;

/// `value`, or `floor` where it is smaller or not a number.
constexpr double at_least(double floor, double value) { return value > floor ? value : floor; }

/// The diffusivity of heat and constituents that goes with a viscosity [m2/s].
constexpr double eddy_diffusivity(double viscosity) {
  return at_least(molecular_diffusivity, 0.14 * viscosity);
}

/// [m2/s]
constexpr double tke_cell_viscosity(double k, double epsilon) { return 0.09 * k * k / epsilon; }

/// The rate of change of epsilon by shear production and by its own decay [m2/s4].
constexpr double dissipation_source(double k, double epsilon, double production) {
  return epsilon / k * (1.44 * production - 1.92 * epsilon);
}

/// The friction factor to the power 1.25, by which side walls raise epsilon.
inline double side_wall_factor(double friction) {
  return friction * std::sqrt(std::sqrt(friction));
}

/// The friction factor of Chezy's C, of which 0 stands for no friction [-].
constexpr double chezy_friction_factor(double C) {
  return C == 0.0 ? 0.0 : gravity_acceleration / (C * C);
}

/// k and epsilon down one segment.
struct TurbulenceColumn {
  Column k;
  Column epsilon;
};

inline TurbulenceColumn turbulence_column(TurbulenceState& turbulence, int I) {
  return {turbulence.turbulence_state.slice(TurbulenceState::kinetic_energy).slice(I),
          turbulence.turbulence_state.slice(TurbulenceState::dissipation_rate).slice(I)};
}

/// The velocities through the two faces of a segment [m/s].
struct FaceVelocities {
  ConstColumn left;
  ConstColumn right;

  double at_centre(int K) const { return (right(K) + left(K)) * 0.5; }
  double speed(int K) const { return std::abs(at_centre(K)); }
};

/// The boundary segment of an upstream head has no face on its left, and gets `at_rest` there.
inline FaceVelocities face_velocities(const PerCell& U, const LoopCursors& at, int I,
                                      ConstColumn at_rest) {
  return {I < at.CUS ? at_rest : U.slice(I - 1), U.slice(I)};
}

/// The mean height over the bed, normal to it, of an elevation in segment I and one in the next
/// [m].
double mean_height_over_bed(const Model& model, const LoopCursors& at, int I, double here,
                            double next);

/// The area of a cell over the bed and the side walls that it touches [m].
double hydraulic_radius(double area, double bed_width, double height);

/// The same for the surface cell of segment I.
double surface_hydraulic_radius(const Model& model, int KT, int I);

/// The shear velocity of the wind, on the water's side of the surface [m/s].
double wind_shear_velocity(const Model& model, int KT, int I);

/// The surface cell's area at the start of the step over its present area [-].
double surface_area_ratio(const CellGeometry& geometry, int KT, int I);

/// Sets k and epsilon of the surface cell from the wind and from the friction of its own flow,
/// whose shear velocity is `friction_velocity` [m/s].
void set_surface_turbulence(Model& model, int KT, int I, double friction_velocity);

/// Raises k and epsilon of segment I to their floors, also where they are not numbers, and derives
/// the viscosity and the diffusivity at its centre.
void derive_mixing_coefficients(Model& model, const LoopCursors& at, int I);

}  // namespace pelmaridon
