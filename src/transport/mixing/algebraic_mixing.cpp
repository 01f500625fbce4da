#include "transport/mixing/algebraic_mixing.hpp"

#include <algorithm>
#include <cmath>

#include "transport/mixing/turbulence.hpp"

namespace pelmaridon {
namespace {

/// The water that stands at a face.
struct FaceWater {
  int I = 0;
  double depth = 0;           ///< mean of the two segments [m]
  double shear_velocity = 0;  ///< for the formulas that use one [m/s]
};

/// Mixing length over depth at the relative distance x under the surface (Nikuradse).
double relative_mixing_length(double x) {
  return 0.14 - 0.08 * square(x) - 0.06 * square(square(x));
}

/// [m2/s] at temperature T [deg C].
double kinematic_viscosity(double T) {
  return T > 30.0 ? std::exp(-(T + 782.19) / 57.76) : std::exp(-(T + 495.691) / 37.3877);
}

/// Renormalisation-group viscosity at height z over the bed; molecular in the viscous sublayer.
double renormalised_viscosity(const FaceWater& face, double z, double molecular) {
  const double turbulent =
      cube(face.shear_velocity * z / molecular) * 0.08477 * cube(1.0 - z / face.depth) - 100.0;
  return turbulent > 0.0 ? molecular * std::pow(1.0 + turbulent, 0.33333333333333) : molecular;
}

/// From the slope of the channel or, where there is none, from the stresses of the last step.
double column_shear_velocity(const Model& model, const LoopCursors& at, const FaceWater& face) {
  const double slope = model.branches(at.JB).branch_channel_slope;
  if (slope != 0.0) return std::sqrt(gravity_acceleration * face.depth * slope);

  const TurbulenceState& turbulence = model.turbulence;
  const int I = face.I;
  const Range layers = model.grid.face_layers(at.KT, I);
  double sum = 0.0;  // the surface counts as one of the layers' tops, and bears no stress
  for (const int K : Range{layers.first, layers.last - 1}) {
    sum += std::sqrt(std::sqrt(turbulence.vertical_shear_squared(K, I)) *
                     turbulence.vertical_eddy_viscosity(K, I) / model.hydro.RHO(K + 1, I));
  }
  return sum / layers.size();
}

/// Height of interface K over the bed, as a mean of the two segments [m].
double interface_height(const Model& model, const LoopCursors& at, const FaceWater& face, int K) {
  const int I = face.I;
  if (K == at.KT) return face.depth - (model.surface.H2(K, I) + model.surface.H2(K, I + 1)) * 0.5;
  const PerCell& top = model.grid.layer_top_elevation;
  return mean_height_over_bed(model, at, I, top(K + 1, I), top(K + 1, I + 1));
}

/// Prandtl's formula, with the shear that the wind and the side inflows add to that of the flow.
double wind_and_shear_viscosity(const Model& model, int K, int I, double length_squared) {
  const TurbulenceState& turbulence = model.turbulence;
  const double stress = model.wind.surface_wind_stress(I) * model.wind.wind_stress_decay(K, I) +
                        turbulence.additional_shear_term(K, I);
  // The viscosity of the last step is 0 next to blocked cells.
  const double added_shear =
      stress / std::max(molecular_viscosity, turbulence.vertical_eddy_viscosity(K, I));
  const double shear = std::sqrt(square(added_shear) + turbulence.vertical_shear_squared(K, I));
  return 0.4 * length_squared * shear + molecular_viscosity;
}

/// The viscosity that interface K would have in unstratified water [m2/s].
double algebraic_eddy_viscosity(const Model& model, const LoopCursors& at, const FaceWater& face,
                                int K) {
  const int I = face.I;
  const auto height = [&] { return interface_height(model, at, face, K); };
  const auto length_squared = [&] {
    return square(relative_mixing_length(1.0 - height() / face.depth) * face.depth);
  };
  switch (model.waterbodies(at.JW).turbulence.eddy_viscosity_formula) {
    case EddyViscosityFormula::nick:
      return std::max(molecular_viscosity,
                      length_squared() * std::sqrt(model.turbulence.vertical_shear_squared(K, I)));
    case EddyViscosityFormula::rng:
      return std::max(
          molecular_viscosity,
          renormalised_viscosity(face, height(), kinematic_viscosity(model.heat.T2(K, I))));
    case EddyViscosityFormula::parab: {
      const double z = height();
      return std::max(molecular_viscosity,
                      von_karman * face.shear_velocity * z * (1.0 - z / face.depth));
    }
    case EddyViscosityFormula::hmn:
      return wind_and_shear_viscosity(model, K, I, length_squared());
    default:
      return wind_and_shear_viscosity(model, K, I, square(model.statistics.max_layer_height));
  }
}

/// The factor on the neutral viscosity: below 1 in stable water, above 1 in unstable water, but
/// never so large that the product passes the maximum.
double stratification_factor(double richardson, double neutral, double maximum) {
  if (richardson < 0.0 || neutral > maximum) {
    richardson = std::max(richardson, std::log(neutral / maximum) * 0.666666667);
  }
  constexpr double largest = 10.0;
  return richardson < largest ? std::exp(-1.5 * richardson) : std::exp(-1.5 * largest);
}

FaceWater describe_face(const Model& model, const LoopCursors& at, int I) {
  const PerSegment& ELWS = model.surface.ELWS;
  FaceWater face{.I = I, .depth = mean_height_over_bed(model, at, I, ELWS(I), ELWS(I + 1))};
  const EddyViscosityFormula formula = model.waterbodies(at.JW).turbulence.eddy_viscosity_formula;
  if (formula == EddyViscosityFormula::rng || formula == EddyViscosityFormula::parab) {
    face.shear_velocity = column_shear_velocity(model, at, face);
  }
  return face;
}

}  // namespace

void algebraic_mixing(Model& model, const LoopCursors& at, int I, Column diffusivity) {
  const Range interfaces{at.KT, model.grid.right_face_bottom_layer(I) - 1};
  const Range closed{at.KT + interfaces.size(), model.grid.segment_bottom_layer(I + 1) - 1};
  for (const int K : closed) diffusivity(K) = 0.0;
  if (interfaces.empty()) return;

  const PerCell& U = model.hydro.U;
  const PerCell& RHO = model.hydro.RHO;
  const PerCell& distance = model.geometry.layer_centre_distance_2;
  const Column shear_squared = model.turbulence.vertical_shear_squared.slice(I);
  for (const int K : interfaces) {
    shear_squared(K) =
        square((U(K + 1, I) - U(K, I)) / ((distance(K, I) + distance(K, I + 1)) * 0.5));
  }

  const FaceWater face = describe_face(model, at, I);
  const double maximum = model.waterbodies(at.JW).turbulence.maximum_vertical_viscosity;
  for (const int K : interfaces) {
    const double neutral = algebraic_eddy_viscosity(model, at, face, K);
    const double density_gradient =
        (RHO(K + 1, I) - RHO(K, I) + RHO(K + 1, I + 1) - RHO(K, I + 1)) /
        (distance(K, I) + distance(K, I + 1));
    const double richardson = gravity_acceleration * density_gradient /
                              (shear_squared(K) * reference_water_density + 1.0e-20);
    const double f = stratification_factor(richardson, neutral, maximum);
    model.turbulence.vertical_eddy_viscosity(K, I) =
        std::max(molecular_viscosity, (1.0 - f) * molecular_viscosity + neutral * f);
    diffusivity(K) = eddy_diffusivity(neutral * f + (1.0 - f) * molecular_diffusivity);
  }
}

}  // namespace pelmaridon
