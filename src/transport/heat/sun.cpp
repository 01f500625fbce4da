#include "transport/heat/sun.hpp"

#include <algorithm>
#include <cmath>

#include "model/constants.hpp"

namespace pelmaridon {
namespace {

constexpr double degrees_per_radian = 57.2957795;

/// The whole day within its year, with one more for every four years that have passed.
double solar_day(double JDAY) {
  const double years = std::trunc(JDAY / 365);
  return std::trunc(JDAY - 365 * years) + std::trunc(years / 4);
}

/// By how much a sundial is ahead of the clock [h].
double equation_of_time(double day) {
  return 0.17 * std::sin(4 * pi * (day - 80) / 373) - 0.129 * std::sin(2 * pi * (day - 8) / 355);
}

/// Since solar noon [rad].
double solar_hour_angle(double JDAY, double longitude) {
  constexpr double hours_per_degree = 0.0666667;
  constexpr double radians_per_hour = 0.261799;
  const double zone_meridian = std::trunc(longitude / 15) * 15;
  const double hour = (JDAY - std::trunc(JDAY)) * 24 -
                      (longitude - zone_meridian) * hours_per_degree +
                      equation_of_time(solar_day(JDAY));
  return (hour - 12) * radians_per_hour;
}

/// Spencer (1971) [rad].
double solar_declination(double day) {
  const double x = (day - 1) * 2 * pi / 365;
  return 0.006918 - 0.399912 * std::cos(x) + 0.070257 * std::sin(x) - 0.006758 * std::cos(2 * x) +
         0.000907 * std::sin(2 * x) - 0.002697 * std::cos(3 * x) + 0.00148 * std::sin(3 * x);
}

}  // namespace

double SunPosition::altitude_angle() const { return solar_altitude / degrees_per_radian; }

SunPosition sun_position(const SurfaceHeatParameters& site, double JDAY) {
  const double hour_angle = solar_hour_angle(JDAY, site.longitude);
  const double declination = solar_declination(solar_day(JDAY));

  // The direction of the sun, along the earth's axis and towards the meridian in the equator.
  const double polar = std::sin(declination);
  const double meridional = std::cos(declination) * std::cos(hour_angle);

  const double latitude = site.latitude * 0.0174533;
  const double upward = std::sin(latitude) * polar + std::cos(latitude) * meridional;
  SunPosition sun{.solar_altitude = std::asin(std::clamp(upward, -1.0, 1.0)) * degrees_per_radian};
  if (sun.night()) return sun;

  const double coarse_latitude = site.latitude * 0.017453;
  const double northward =
      std::cos(coarse_latitude) * polar - std::sin(coarse_latitude) * meridional;
  const double from_north =
      std::acos(std::clamp(northward / std::cos(sun.altitude_angle()), -1.0, 1.0));
  sun.azimuth = hour_angle >= 0 ? 2 * pi - from_north : from_north;
  return sun;
}

double solar_radiation(const SunPosition& sun, double CLOUD) {
  constexpr double watts_per_btu = 0.1314;  // W/m2 for each BTU/ft2/day
  const double A = sun.solar_altitude;
  if (A <= 0) return 0;
  const double clear_sky = 24 * A * (2.044 + A * (0.1296 + A * (-0.001941 + A * 7.591e-6)));
  return (1 - 0.0065 * CLOUD * CLOUD) * clear_sky * watts_per_btu;
}

}  // namespace pelmaridon
