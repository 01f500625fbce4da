#pragma once

#include <cmath>

namespace pelmaridon {

/// What constituent 1 stands for in a waterbody.
enum class DissolvedMatter {
  ignored,           ///< it is not simulated, or has no weight
  dissolved_solids,  ///< in fresh water [g/m3]
  salinity,          ///< [practical salinity units]
};

/// What, besides temperature, sets the density of a waterbody's water.
struct EquationOfState {
  DissolvedMatter dissolved = DissolvedMatter::ignored;
  bool suspended_solids_active = false;

  bool dissolved_solids_density() const { return dissolved == DissolvedMatter::dissolved_solids; }
  bool salinity_density() const { return dissolved == DissolvedMatter::salinity; }
};

/// Density [kg/m3] at temperature T [deg C], with dissolved matter S >= 0 and inorganic suspended
/// solids X [g/m3]. Pure and salt water follow the one-atmosphere equation of state of seawater
/// (UNESCO 1981).
inline double compute_water_density(EquationOfState water, double T, double S, double X) {
  // The sum starts 999 short, so that the small terms keep their digits.
  double excess =
      ((((6.536332e-9 * T - 1.120083e-6) * T + 1.001685e-4) * T - 9.09529e-3) * T + 6.793952e-2) *
          T +
      0.842594;
  if (water.suspended_solids_active) excess += 6.2e-4 * X;
  if (water.dissolved_solids_density()) excess += ((4.99e-8 * T - 3.87e-6) * T + 8.221e-4) * S;
  if (water.salinity_density()) {
    excess += ((((5.3875e-9 * T - 8.2467e-7) * T + 7.6438e-5) * T - 4.0899e-3) * T + 0.824493) * S;
    excess += ((1.0227e-4 - 1.6546e-6 * T) * T - 5.72466e-3) * (std::sqrt(S) * S);
    excess += 4.8314e-4 * S * S;
  }
  return excess + 999.0;
}

}  // namespace pelmaridon
