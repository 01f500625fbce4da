/*
 * Finds the shear velocity at the bed from the speed of the flow by the logarithmic wall law, and
 * can feed it back into E and the segment's friction coefficient. solve_log_law brackets the root
 * from above, then from below, and bisects. A failure at any of these stages makes
 * apply_wall_function warn and change the waterbody's closure, while the segment at hand still
 * gets the value that came back.
 */
#include "transport/mixing/wall_function.hpp"

#include <cmath>
#include <optional>
#include <string_view>

#include "support/record.hpp"
#include "transport/mixing/turbulence.hpp"

namespace pelmaridon {
namespace {

using Failure = LogLawRoot::Failure;

constexpr int bracket_trials = 29;
constexpr int most_bisections = 70;
constexpr double root_accuracy = 1.0e-15;  // [m/s]
constexpr double smooth_wall_parameter = 9.535;
constexpr double one_sixth = 0.16666666667;

/// [m2/s] at temperature T [deg C]. The RNG formula has the same fit with other roundings.
double kinematic_viscosity(double T) {
  // The two fits differ by about 0.1 percent where they meet at 30 deg C; at 20 deg C the second
  // gives about 1.02e-6 m2/s.
  return T > 30.0 ? std::exp(-(T + 782.19) * 0.01731301939)
                  : std::exp(-(T + 495.691) * 0.026746764);
}

std::optional<double> upper_bracket(const LogLaw& law) {
  // With E of 9.535, a height of 0.5 m, a viscosity of 1e-6 m2/s and a speed of 0.1 m/s the
  // residual is about 0.0031 - 0.1, so n = 1 already serves.
  for (const int n : one_to(bracket_trials)) {
    const bool too_low = law.log_law_residual(n * law.speed) > 0.0;
    if (!too_low) return n * law.speed;
  }
  return std::nullopt;
}

/// Just above the pole of the residual, where the logarithm vanishes.
std::optional<double> lower_bracket(const LogLaw& law) {
  const double pole = law.viscosity / (law.E * law.height);
  double scale = 1.0;
  for (int n = 0; n <= bracket_trials; ++n, scale *= 10.0) {
    // Rounding can leave a tiny offset on the negative side of the pole, so the offset grows
    // tenfold until the residual is no longer negative.
    const double trial = pole + scale * 1.0e-20;
    const bool too_high = law.log_law_residual(trial) < 0.0;
    if (!too_high) return trial;
  }
  return std::nullopt;
}

LogLawRoot bisect(const LogLaw& law, double upper, double lower) {
  // A product that is 0 or not a number also counts as not bracketed.
  const bool bracketed = law.log_law_residual(upper) * law.log_law_residual(lower) < 0.0;
  if (!bracketed) return {std::isfinite(lower) ? lower : 0.0, Failure::not_bracketed};

  double root = upper;  // always on the side where the residual is not positive
  double step = lower - upper;
  for (int n = 0; n < most_bisections; ++n) {
    step *= 0.5;
    const double residual = law.log_law_residual(root + step);
    if (residual <= 0.0) root += step;
    // From a bracket 0.1 m/s wide, the step falls below 1e-15 after 47 halvings.
    if (std::abs(step) < root_accuracy || residual == 0.0) return {root};
  }
  return {root, Failure::not_converged};
}

std::string_view failure_message(Failure failure) {
  switch (failure) {
    case Failure::no_upper_bound:
      return "WALLFUNCTION: UPPER BOUND NOT FOUND IN TKE1 ROUTINE ON JDAY:";
    case Failure::no_lower_bound:
      return "WALLFUNCTION: LOWER BOUND NOT FOUND IN TKE1 ROUTINE ON JDAY:";
    case Failure::not_bracketed:
      return "RTBIS: ROOT MUST BE BRACKETED IN TKE1 ROUTINE ON JDAY:";
    default:
      return "RTBIS: TOO MANY BISECTIONS IN TKE1 ROUTINE ON JDAY:";
  }
}

void fall_back_to_plain_closure(Model& model, int JW, Failure failure) {
  model.warnings.write_in_full(Record().item(failure_message(failure)).item(model.time.JDAY).str());
  model.warnings.write_in_full(Record().item("Setting TKE calculation to TKE from TKE1").str());
  model.waterbodies(JW).turbulence.give_up_wall_function();
}

/// The whole cross-section of a segment.
struct Section {
  double area = 0;   ///< [m2]
  double banks = 0;  ///< the wetted perimeter without the floor of the bottom layer [m]

  double hydraulic_radius(double floor_width) const { return area / (banks + floor_width); }
};

Section wetted_section(const Model& model, const LoopCursors& at, int I) {
  const PerCell& width = model.geometry.geometry_width;
  const Range layers = model.grid.wet_layers(at.KT, I);
  Section section;
  for (const int K : layers) {
    section.area += model.geometry.cell_area_1(K, I);
    section.banks += 2.0 * model.waterbodies(at.JW).waterbody_layer_height(K);
    // The floor is left to the caller. Widths of 50, 40 and 30 m with heights of 1 m give banks of
    // 26 m, and a floor of 30 m makes the perimeter 56 m.
    if (K < layers.last) section.banks += width(K, I) - width(K + 1, I);
  }
  return section;
}

/// The height of the sand grains that would give a friction coefficient (Strickler) [m].
double roughness_height(const Waterbody& waterbody, double friction_coefficient, double radius) {
  const double factor = waterbody.turbulence.roughness_height_factor;
  // The sixth power of the factor times n. Chezy's C is turned into n as R^(1/6) / C, so 50 at a
  // radius of 1 m counts as 0.02.
  return square(cube(waterbody.manning_friction
                         ? factor * friction_coefficient
                         : factor / friction_coefficient * std::pow(radius, one_sixth)));
}

/// E at a roughness Reynolds number, passing from the smooth wall to the rough one.
double wall_parameter(double reynolds) {
  // Joins the formula below without a jump: at 1 the intercept is 5.5, and exp(0.41 * 5.5) is
  // 9.535. At 100, E has fallen to about 0.34.
  if (reynolds <= 1.0) return smooth_wall_parameter;
  const double logarithm = std::log(reynolds);
  const double smoothness = std::exp(-0.217 * square(logarithm));
  const double intercept = (2.5 * logarithm + 5.5) * smoothness + 8.5 * (1.0 - smoothness);
  return std::exp(von_karman * intercept / reynolds);
}

/// Manning's n or Chezy's C that gives the mean flow of the last step this shear velocity.
void friction_from_shear_velocity(Model& model, const LoopCursors& at, int I,
                                  const Section& section, double shear_velocity) {
  const PerSegment& QC = model.flow_check.QC;
  const double mean_velocity = (QC(I) + (I < at.CUS ? 0.0 : QC(I - 1))) * 0.5 / section.area;
  // Almost still water keeps its old coefficient, since C would tend to 0 and Manning's n is found
  // by dividing by it.
  if (std::abs(mean_velocity) <= 1.0e-20) return;

  const double chezy = std::sqrt(square(mean_velocity / shear_velocity) * gravity_acceleration);
  const double floor_width = model.geometry.right_face_width(model.grid.segment_bottom_layer(I), I);
  // KEpsilonClosure compares this value with the one in its ColumnOrigin, so a change makes it
  // derive the segment's factors anew.
  model.grid.friction_coefficient(I) =
      model.waterbodies(at.JW).manning_friction
          ? std::pow(section.hydraulic_radius(floor_width), one_sixth) / chezy
          : chezy;
}

}  // namespace

double LogLaw::log_law_residual(double shear_velocity) const {
  // For a positive speed this falls steadily beyond the pole: positive below the root, negative
  // above it. Both brackets and the bisection rely on these signs.
  return von_karman * speed / std::log(E * height * shear_velocity / viscosity) - shear_velocity;
}

LogLawRoot solve_log_law(const LogLaw& law) {
  const std::optional<double> upper = upper_bracket(law);
  if (!upper) return {.failure = Failure::no_upper_bound};
  const std::optional<double> lower = lower_bracket(law);
  if (!lower) return {.failure = Failure::no_lower_bound};
  return bisect(law, *upper, *lower);
}

double apply_wall_function(Model& model, const LoopCursors& at, int I, double speed) {
  const Waterbody& waterbody = model.waterbodies(at.JW);
  const int KB = model.grid.segment_bottom_layer(I);
  double& E = model.turbulence.segment_wall_roughness_parameter(I);
  const LogLaw law{.speed = speed,
                   .height = waterbody.waterbody_layer_height(KB) * 0.5,
                   .viscosity = kinematic_viscosity(model.heat.T2(KB, I)),
                   .E = E};
  const auto [shear_velocity, failure] = solve_log_law(law);
  if (failure != Failure::none) fall_back_to_plain_closure(model, at.JW, failure);

  if (waterbody.turbulence.variable_wall_roughness_on() && shear_velocity != 0.0) {
    const Section section = wetted_section(model, at, I);
    const double radius = section.hydraulic_radius(model.geometry.geometry_width(KB, I));
    // Has to read the friction coefficient before friction_from_shear_velocity replaces it. The
    // new E and coefficient take effect from the next solution on.
    const double roughness =
        roughness_height(waterbody, model.grid.friction_coefficient(I), radius);
    E = wall_parameter(roughness * shear_velocity / law.viscosity);
    friction_from_shear_velocity(model, at, I, section, shear_velocity);
  }
  return shear_velocity;
}

}  // namespace pelmaridon
