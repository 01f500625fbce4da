#pragma once

// What the evaporation of water and the loss of heat that goes with it both need to know of air.

#include "support/exponential.hpp"
#include "support/vector_loop.hpp"

namespace pelmaridon {

/// Of air at T that is saturated over water or over ice, by Magnus's formula [mmHg].
inline double vapour_pressure(double T, bool over_ice) {
  const double power = choose(over_ice, 9.5, 7.5) * T / (T + choose(over_ice, 265.5, 237.3));
  return exponential(2.3026 * (power + 0.6609));
}

/// Over water or, below 0 deg C, over ice [mmHg].
inline double saturation_vapour_pressure(double T) { return vapour_pressure(T, T < 0); }

/// That of dry air as light as air with a `vapour` pressure in mmHg [K].
inline double virtual_temperature(double T, double vapour) {
  return (T + 273) / (1 - 0.378 * vapour / 760);
}

}  // namespace pelmaridon
