#pragma once

#include "kinetics/water_column.hpp"

namespace pelmaridon {

/// What stirs the surface of a segment.
struct SurfaceRenewal {
  double flow = 0;           ///< without its sign [m3/s]
  double velocity = 0;       ///< mean over the cross-section [m/s]
  double depth = 0;          ///< area over top width [m]
  double surface_width = 0;  ///< [m]
  double slope = 0;          ///< of the channel [-]
  double wind = 0;           ///< at 10 m [m/s]
};

/// The transfer velocity of oxygen at 20 deg C by the chosen formula [m/day]. It is at least 0.6,
/// which is also what an unknown formula gives.
double transfer_velocity(const ReaerationParameters& parameters, const SurfaceRenewal& renewal);

/// The transfer velocity of oxygen at the temperature of a column's surface [m/s].
double compute_reaeration_coefficient(const WaterColumn& column);

}  // namespace pelmaridon
