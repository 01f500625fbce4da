#pragma once

#include "model/waterbody.hpp"

namespace pelmaridon {

/// Where the sun stands over a waterbody.
struct SunPosition {
  double solar_altitude = 0;  ///< above the horizon [deg]
  double azimuth = 0;         ///< clockwise from north; not formed at night [rad]

  bool night() const { return solar_altitude < 0; }
  double altitude_angle() const;  ///< [rad]
};

/// `JDAY` is in the standard time of the waterbody's zone; longitudes count westward.
SunPosition sun_position(const SurfaceHeatParameters& site, double JDAY);

/// The net short-wave radiation under a sky with a cloud cover of 0 to 10 [W/m2].
double solar_radiation(const SunPosition& sun, double CLOUD);

}  // namespace pelmaridon
