/*
 * Works out how the weather heats or cools a water surface, in two ways. One sums the losses at a
 * given surface temperature in W/m2; the other iterates in Fahrenheit and BTU for the temperature
 * at which gains and losses balance, and converts on return. The constructor computes once what
 * does not depend on the segment, and the methods add the segment's wind and shade.
 */
#include "transport/heat/atmosphere.hpp"

#include <algorithm>
#include <cmath>

#include "model/constants.hpp"

namespace pelmaridon {
namespace {

/// Swinbank (1963), and Idso and Jackson (1969) in the cold; 3 % is reflected [W/m2].
double sky_radiation(double TAIR, double CLOUD) {
  // Squared once, so that its cube gives the sixth power of the temperature and its square the
  // fourth. At 20 deg C the clear sky gives about 337 W/m2; a CLOUD of 10 raises that by 17 %.
  const double kelvin_squared = square(TAIR + zero_celsius);
  const double clear_sky = TAIR >= 5 ? 5.31e-13 * cube(kelvin_squared)
                                     : 5.62e-8 * square(kelvin_squared) *
                                           (1 - 0.261 * std::exp(-0.000777 * square(TAIR)));
  return clear_sky * (1 + 0.0017 * square(CLOUD)) * 0.97;
}

// The equilibrium method (Edinger, Brady and Geyer 1974) works in deg F, mph and BTU/ft2/day.

constexpr double btu_per_watt = 7.60796;     ///< BTU/ft2/day for each W/m2
constexpr double watts_per_btu_f = 0.23659;  ///< W/m2/K for each BTU/ft2/day/deg F
constexpr double mph_per_metre_second = 2.23714;

double fahrenheit(double T) { return T * 1.8 + 32; }
double celsius(double T) { return (T - 32) * 5 / 9; }

/// By the logarithmic profile, whose heights need make no sense where the wind is off [mph].
double wind_at_2m(const Waterbody& waterbody) {
  if (waterbody.wind_off) return 0;
  const double roughness = waterbody.wind_roughness_height;
  // The ratio of logarithms is 1 for a wind measured at 2 m. Measured at 10 m over a roughness of
  // 0.01 m, it is 5.30 / 6.91, or about 0.77.
  return waterbody.meteorology.wind_speed * mph_per_metre_second * std::log(2 / roughness) /
         std::log(waterbody.wind_measurement_height / roughness);
}

/// [BTU/ft2/day/mmHg]
double wind_function_in_btu(const SurfaceHeatParameters& parameters, double mph) {
  const double calm = parameters.wind_function_intercept * btu_per_watt;
  const double slope = parameters.wind_function_slope;
  // The slope's factor also converts the wind, so it depends on the exponent: roughly
  // `btu_per_watt` divided by `mph_per_metre_second`, or by its square below. For other exponents
  // the wind is left out.
  if (parameters.wind_function_exponent == 1) return calm + 3.401062 * slope * mph;
  if (parameters.wind_function_exponent == 2) return calm + 1.520411 * slope * square(mph);
  return calm;
}

}  // namespace

// The later initialisers read TAIR_ and TDEW_, so those members must stay declared before them.
// The weather is copied, but the parameters are held by reference, so the waterbody must outlive
// this object.
Atmosphere::Atmosphere(const Waterbody& waterbody)
    : parameters_(waterbody.heat),
      TAIR_(waterbody.meteorology.TAIR),
      TDEW_(waterbody.meteorology.TDEW),
      SRON_(waterbody.meteorology.SRON),
      vapour_pressure_(vapour_pressure(TDEW_, /*over_ice=*/false)),
      longwave_radiation_(sky_radiation(TAIR_, waterbody.meteorology.CLOUD)),
      wind_at_2m_(wind_at_2m(waterbody)) {}

double Atmosphere::forced_wind_function(double wind_speed) const {
  const double exponent = parameters_.wind_function_exponent;
  const double power = exponent == 2 ? square(wind_speed) : std::pow(wind_speed, exponent);
  return parameters_.wind_function_intercept + parameters_.wind_function_slope * power;
}

/// Ryan and Harleman (1973): air that the surface has made lighter rises even in a calm.
double Atmosphere::convective_heat_loss(double T, double wind_speed) const {
  const double lightness = virtual_temperature(T, saturation_vapour_pressure(T)) -
                           virtual_temperature(TAIR_, vapour_pressure_);
  // Over water colder than the air the lightness is negative, and a fractional power of it would
  // be NaN; this floor prevents that. In a wind of 5 m/s it is 1.05.
  const double least = 0.0084 * cube(wind_speed);
  return heat_loss(T, 3.59 * std::pow(std::max(least, lightness), 0.3333) + 4.26 * wind_speed);
}

Equilibrium Atmosphere::equilibrium_temperature(double wind_sheltering, double SHADE) const {
  constexpr double radiative_exchange = 15.7;  // [BTU/ft2/day/deg F]
  constexpr double bowen_coefficient = 0.26;   // [mmHg/deg F]
  constexpr double tolerance = 0.05;           // [deg F]
  constexpr int most_repetitions = 10;

  const double dew_point = fahrenheit(TDEW_);
  const double air = fahrenheit(TAIR_);
  const double wind_function = wind_function_in_btu(parameters_, wind_at_2m_ * wind_sheltering);
  const double net_radiation =
      SRON_ * btu_per_watt * SHADE + 3.1872e-8 * square(square(air + 459.67)) - 1801;

  // The exchange depends on the temperature sought, so the balance is solved by repeated
  // substitution from the dew point. After at most eleven passes the result is accepted even if it
  // has not settled.
  double estimate = dew_point;
  for (int repetitions = 0;; ++repetitions) {
    const double mean = (estimate + dew_point) / 2;
    const double vapour_slope = 0.255 - 0.0085 * mean + 0.000204 * square(mean);  // [mmHg/deg F]
    const double exchange = (vapour_slope + bowen_coefficient) * wind_function + radiative_exchange;
    const double next =
        (net_radiation + wind_function * (vapour_slope * dew_point + bowen_coefficient * air)) /
        exchange;
    if (std::abs(next - estimate) <= tolerance || repetitions == most_repetitions) {
      // Returns the estimate from which `exchange` was formed, not `next`, so that ET and CSHE
      // belong together; once settled, the two differ by at most 0.05 deg F.
      return {.ET = celsius(estimate), .CSHE = exchange * watts_per_btu_f / water_heat_capacity};
    }
    estimate = next;
  }
}

void update_equilibrium(Model& model, int I, const Atmosphere& air) {
  HeatState& heat = model.heat;
  const auto [ET, CSHE] = air.equilibrium_temperature(model.wind.wind_sheltering(I), heat.SHADE(I));
  heat.ET(I) = ET;
  heat.CSHE(I) = CSHE;
}

}  // namespace pelmaridon
