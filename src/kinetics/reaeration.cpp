/*
 * Turns the flow or wind over a segment into the velocity at which oxygen crosses the surface. The
 * surface conditions are gathered from the column, the type of waterbody picks a family of
 * formulas, and the result is raised to a floor before it is corrected for temperature and
 * converted from days to seconds. River formulas give a rate per day that must be multiplied by
 * depth, while lake formulas give a velocity directly.
 */
#include "kinetics/reaeration.hpp"

#include <algorithm>
#include <cmath>

namespace pelmaridon {
namespace {

using std::pow;
using std::sqrt;

constexpr double least_transfer_velocity = 0.6;  // [m/day]
constexpr double reaeration_theta = 1.024;
constexpr double feet_per_metre = 3.2808;

// The enumerators are compared with the equation number in the parameters, so their order is
// fixed: `automatic` is 0 and `thackston_dawson` is 10. Inserting or moving one would change the
// formula that a number selects.
enum RiverEquation {
  automatic,
  oconnor_dobbins,
  churchill,
  tsivoglou,
  owens_gibbs,
  thackston_krenkel,
  langbein_durum,
  melching_flores_pools,
  melching_flores_channel,
  user_river_equation,
  thackston_dawson,
};

/// The formula that was fitted to streams of this depth [ft] and velocity [ft/s].
int suited_river_equation(double depth, double velocity) {
  // Depth is tested first, so a stream 1 ft deep gets this formula at any velocity. At 10 ft, 1
  // ft/s leads to O'Connor-Dobbins and 3 ft/s to Churchill.
  if (depth <= 2.0) return owens_gibbs;
  if (velocity <= 1.8 || depth <= 23.375 - 11.875 * velocity) return oconnor_dobbins;
  return churchill;
}

// The river formula multiplies this by a power of the slope and treats it as a rate per day; the
// estuary formula uses it as a velocity.
double user_power_law(const ReaerationParameters& user, const SurfaceRenewal& renewal) {
  return user.reaeration_user_coefficient *
         pow(renewal.velocity, user.reaeration_velocity_exponent) *
         pow(renewal.depth, user.reaeration_depth_exponent);
}

/// [1/day]
double river_rate(int equation, const ReaerationParameters& user, const SurfaceRenewal& renewal) {
  constexpr double small_stream = 0.556;  // [m3/s]
  const double Q = renewal.flow;
  const double S = renewal.slope;
  const double power = renewal.velocity * S;  // [m/s]
  // Most formulas below take feet, but those of Melching and Flores and the user's take the metric
  // values.
  const double h_ft = feet_per_metre * renewal.depth;
  const double u_ft = feet_per_metre * renewal.velocity;
  // 0.176 is about 1 / sqrt(32.2), with gravity in ft/s2. As lambdas, these divide by depth only
  // in the cases that call them.
  const auto froude = [&] { return 0.176 * u_ft / sqrt(h_ft); };
  const auto shear_per_depth = [&] { return sqrt(32.2 * S * h_ft) / h_ft; };

  // `automatic` is replaced by a concrete formula here, so it never reaches the default.
  switch (equation == automatic ? suited_river_equation(h_ft, u_ft) : equation) {
    case oconnor_dobbins:
      return 12.96 * sqrt(u_ft) / pow(h_ft, 1.5);
    case churchill:
      return 11.57 * pow(u_ft, 0.969) / pow(h_ft, 1.673);
    case tsivoglou:
      // The smaller coefficient applies from a flow of about 0.28 m3/s, where 35.5 Q reaches 10.
      return (35.5 * Q >= 10.0 ? 0.88 : 1.8) * 5280.0 * S * u_ft;
    case owens_gibbs:
      return 21.64 * pow(u_ft, 0.67) / pow(h_ft, 1.85);
    case thackston_krenkel:
      return 24.88 * (1.0 + sqrt(froude())) * shear_per_depth();
    case langbein_durum:
      return 7.6 * u_ft / pow(h_ft, 1.33);
    case melching_flores_pools:
      // Without flow the negative power of Q would be infinite and the power term 0, and their
      // product has no value.
      if (Q == 0) return 0;
      return Q < small_stream ? 517.0 * pow(power, 0.524) * pow(Q, -0.242)
                              : 596.0 * pow(power, 0.528) * pow(Q, -0.136);
    case melching_flores_channel:
      return Q < small_stream ? 88.0 * pow(power, 0.313) * pow(renewal.depth, -0.353)
                              : 142.0 * pow(power, 0.333) * pow(renewal.depth, -0.66) *
                                    pow(renewal.surface_width, -0.243);
    case user_river_equation:
      return user_power_law(user, renewal) * pow(S, user.reaeration_slope_exponent);
    case thackston_dawson:
      return 4.99 * (1.0 + 9.0 * pow(froude(), 0.25)) * shear_per_depth();
    default:
      return 0;
  }
}

/// [m/day]
double banks_herrera(double W) { return 0.728 * sqrt(W) - 0.317 * W + 0.0372 * W * W; }

/// [m/day]
double lake_velocity(const ReaerationParameters& user, double W) {
  // The numbers mean something else here than for a river: 9 is a wind formula, whereas for a
  // river it is the user's.
  switch (user.reaeration_equation) {
    case 1:
      return 0.864 * W;
    case 2:
      // The two branches nearly meet: at 3.5 m/s they give 0.700 and 0.698.
      return W <= 3.5 ? 0.2 * W : 0.057 * W * W;
    case 3:
      return banks_herrera(W);
    case 4:
      return 0.0986 * pow(W, 1.64);
    case 5:  // the diffusivity of oxygen [m2/day] over a surface film that the wind thins
      // The film is 200 - 60 sqrt(W) micrometres thick. A wind of 4 m/s leaves 80, which gives
      // about 2.2 m/day. The cap at 11 m/s leaves about 1; a little above that the thickness would
      // reach 0 and then turn negative.
      return 1.76256e-4 / ((200.0 - 60.0 * sqrt(std::min(W, 11.0))) * 1.0e-6);
    case 6:
      return 0.05 * W * W + 0.5;
    case 7:
      return W <= 5.5 ? 0.362 * sqrt(W) : 0.0277 * W * W;
    case 8:
      return 0.128 * W * W + 0.64;
    case 9:
      return W <= 4.1 ? 0.156 * pow(W, 0.63) : 0.0269 * pow(W, 1.9);
    case 10:
      return 0.0276 * W * W;
    case 11:
      return 0.0432 * W * W;
    case 12:
      return 0.319 * W;
    case 13:
      return W <= 1.6 ? 0.398 : 0.155 * W * W;
    case 14:  // the user's three coefficients, as a + b W^c
      return user.reaeration_user_coefficient +
             user.reaeration_velocity_exponent * pow(W, user.reaeration_depth_exponent);
    default:
      return 0;
  }
}

/// [m/day]
double estuary_velocity(const ReaerationParameters& user, const SurfaceRenewal& renewal) {
  const double W = renewal.wind;
  // Estuaries have a numbering of their own, in which 0 is the automatic river formula, made a
  // velocity by the depth.
  switch (user.reaeration_equation) {
    case 0:
      return river_rate(automatic, user, renewal) * renewal.depth;
    case 1:
      return banks_herrera(W) + 3.93 * sqrt(renewal.velocity) / sqrt(renewal.depth);
    case 2:  // the user's fourth coefficient multiplies the wind's square
      return user_power_law(user, renewal) + user.reaeration_slope_exponent * W * W + 0.5;
    default:
      return 0;
  }
}

SurfaceRenewal surface_renewal(const WaterColumn& column) {
  const Model& model = column.model;
  const int I = column.I;
  const double wind = model.wind.wind_speed_10m(I);
  // Lake formulas read only the wind, so the flow fields stay 0 and no face area is summed.
  if (column.waterbody.reaeration.waterbody_type == WaterbodyType::lake) return {.wind = wind};

  double area = 0;
  for (const int K : model.grid.face_layers(column.KT, I)) area += model.surface.BHR1(K, I);
  // The direction of flow does not matter, and a negative velocity raised to a fractional power
  // would have no value.
  const double flow = std::abs(model.flow_check.QC(I));
  return {
      .flow = flow,
      .velocity = flow / area,
      .depth = area / model.geometry.right_face_width(model.surface.KTI(I), I),
      .surface_width = model.geometry.cell_width(column.KT, I),
      .slope = model.branches(column.at.JB).branch_channel_slope,
      .wind = wind,
  };
}

}  // namespace

double transfer_velocity(const ReaerationParameters& parameters, const SurfaceRenewal& renewal) {
  // This stays 0 for type `other`, which then gets the floor. The final comparison is false for
  // NaN and so selects the floor, whereas `std::max(velocity, least_transfer_velocity)` would
  // return the NaN.
  double velocity = 0;
  switch (parameters.waterbody_type) {
    case WaterbodyType::river:
      // At 1 ft/s and 4 ft, O'Connor-Dobbins gives 12.96 / 8 = 1.62 per day; times 1.22 m that is
      // about 1.98 m/day.
      velocity = river_rate(parameters.reaeration_equation, parameters, renewal) * renewal.depth;
      break;
    case WaterbodyType::lake:
      velocity = lake_velocity(parameters, renewal.wind);
      break;
    case WaterbodyType::estuary:
      velocity = estuary_velocity(parameters, renewal);
      break;
    case WaterbodyType::other:
      break;
  }
  // The floor also stands in where a formula has no value, as at a face without area.
  return velocity > least_transfer_velocity ? velocity : least_transfer_velocity;
}

double compute_reaeration_coefficient(const WaterColumn& column) {
  // The correction is evaluated in the surface layer alone. Before it, the floor of 0.6 m/day
  // amounts to about 6.9e-6 m/s.
  return transfer_velocity(column.waterbody.reaeration, surface_renewal(column)) *
         column.temperature_correction(reaeration_theta)(column.KT) / seconds_per_day;
}

}  // namespace pelmaridon
