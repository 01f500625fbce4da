/*
 * Checks the sun's altitude and azimuth against tabulated positions, then the clear-sky radiation
 * that follows from the altitude. The first two tests go from a place and a day to a SunPosition;
 * the last builds one by hand, so that the radiation is tested apart from the astronomy.
 */
#include "transport/heat/sun.hpp"

#include <gtest/gtest.h>

#include "model/constants.hpp"

namespace pelmaridon {
namespace {

constexpr double degrees = 180 / pi;
constexpr double minute = 1.0 / 1440;

TEST(Sun, StandsWhereTheAlmanacPutsIt) {
  struct Case {
    double latitude;
    double longitude;
    double JDAY;
    double altitude;
    double azimuth;
  };
  // On 21 June (day 172) the declination is 23.44 degrees and the sun is 1.7 minutes late; on
  // 21 December (355) -23.44 and 2 minutes early; on 3 November (307) -14.9 and 16.4 early.
  const double june_noon = 172.5 + 1.7 * minute;
  // At noon the altitude is 90 - latitude + declination, so 90 - 45 + 23.44 = 68.44 in June. A
  // degree to the west delays the sun by 4 minutes; longitude -10 counts from the meridian at 0,
  // so there it is 40 minutes early.
  const Case cases[] = {
      {45, 90, june_noon, 68.44, 180},
      {45, 90, 355.5 - 2 * minute, 21.56, 180},
      {45, 90, 307.5 - 16.4 * minute, 30.1, 180},
      {45, 90, june_noon - 0.25, 16.34, 72.96},
      {45, 90, june_noon + 0.125, 47.73, 254.68},
      {45, 100, june_noon + 0.125 + 40 * minute, 47.73, 254.68},  // 10 degrees west in its zone
      {45, -10, june_noon + 0.125 - 40 * minute, 47.73, 254.68},
      {-35, 90, june_noon - 0.125, 17.65, 42.91},
      {45, 90, 365 + june_noon - 0.25, 16.34, 72.96},
  };
  for (const auto& [latitude, longitude, JDAY, altitude, azimuth] : cases) {
    const SunPosition sun = sun_position({.latitude = latitude, .longitude = longitude}, JDAY);
    EXPECT_NEAR(sun.solar_altitude, altitude, 0.2) << JDAY;
    // The altitude comes in degrees, the azimuth in radians.
    EXPECT_NEAR(sun.azimuth * degrees, azimuth, 0.7) << JDAY;
  }
}

TEST(Sun, NeverSetsInThePolarSummerAndNeverRisesInTheWinter) {
  for (const int hour : Range{0, 23}) {
    // At latitude 70 the midsummer sun still stands 23.44 - 20 = 3.44 degrees up at midnight; in
    // December its noon height is -3.44.
    EXPECT_FALSE(sun_position({.latitude = 70}, 172 + hour / 24.0).night());
    EXPECT_TRUE(sun_position({.latitude = 70}, 355 + hour / 24.0).night());
  }
}

TEST(Sun, GivesTheRadiationOfAClearSkyLessWhatTheCloudsKeep) {
  constexpr double watts_per_btu_hour = 3.1546;  // W/m2 for each BTU/ft2/h
  for (const auto& [altitude, btu] : {std::pair(5.0, 13.22), {30.0, 131.70}, {70.0, 294.62}}) {
    const SunPosition sun{.solar_altitude = altitude};
    EXPECT_NEAR(solar_radiation(sun, 0) / (btu * watts_per_btu_hour), 1, 5e-4) << altitude;
    EXPECT_DOUBLE_EQ(solar_radiation(sun, 10), 0.35 * solar_radiation(sun, 0));
  }
  EXPECT_EQ(solar_radiation({.solar_altitude = -20}, 0), 0);
}

}  // namespace
}  // namespace pelmaridon
