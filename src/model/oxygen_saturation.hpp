#pragma once

#include <cmath>

namespace pelmaridon {

/// The oxygen [g/m3] of fresh water at T [deg C] in equilibrium with air whose pressure is
/// `pressure_factor` times that at sea level.
inline double oxygen_saturation(double T, double pressure_factor) {
  return std::exp(7.7117 - 1.31403 * std::log(T + 45.93)) * pressure_factor;
}

/// The same, lowered by the salinity where the water is `salt`.
inline double oxygen_saturation(double T, double salinity, double pressure_factor, bool salt) {
  const double fresh = oxygen_saturation(T, pressure_factor);
  if (!salt) return fresh;
  const double kelvin = T + 273.15;
  return std::exp(std::log(fresh) -
                  salinity * (0.017674 - 10.754 / kelvin + 2140.7 / (kelvin * kelvin)));
}

}  // namespace pelmaridon
