/*
 * Checks the heat that passes between open water and the air against formulas worked out by hand.
 * lake turns a set of weather into a Waterbody with fixed wind settings, which some tests adjust
 * before they build an Atmosphere from it. Sky radiation and surface losses are checked on their
 * own, and the equilibrium temperature is then held against those same losses. Temperatures are in
 * deg C and fluxes in W/m2.
 */
#include "transport/heat/atmosphere.hpp"

#include <cmath>

#include <gtest/gtest.h>

namespace pelmaridon {
namespace {

constexpr double stefan_boltzmann = 5.670e-8;  // [W/m2/K4]
constexpr double pascals_per_mmhg = 133.322;

double black_body(double T) { return stefan_boltzmann * std::pow(T + 273.15, 4); }

// The wind function is intercept + slope * wind^exponent, in W/m2 per mmHg: 9.2 + 0.46 * 16 =
// 16.56 at 4 m/s. A measuring height of 2 m needs no height correction, so the given wind counts
// as it stands.
Waterbody lake(const MeteorologyInputs& weather) {
  Waterbody waterbody;
  waterbody.meteorology = weather;
  waterbody.wind_measurement_height = 2;
  waterbody.wind_roughness_height = 0.003;
  waterbody.heat.wind_function_intercept = 9.2;
  waterbody.heat.wind_function_slope = 0.46;
  waterbody.heat.wind_function_exponent = 2;
  return waterbody;
}

TEST(Atmosphere, VapourPressuresAgreeWithTheSteamTablesOverWaterAndOverIce) {
  const std::pair<double, double> pascals[] = {{-10, 259.9}, {-2, 517.7},  {0, 611.2},
                                               {10, 1228.2}, {20, 2339.3}, {35, 5629.0}};
  for (const auto& [T, pressure] : pascals) {
    EXPECT_NEAR(saturation_vapour_pressure(T) * pascals_per_mmhg / pressure, 1, 0.005) << T;
  }
}

TEST(Atmosphere, TheSkyHasThePublishedEmissivities) {
  struct Case {
    double TAIR;
    double CLOUD;
    double emissivity;
  };
  // The cloud factors follow 1 + 0.0017 * CLOUD^2, which is 1.17 at 10 and 1.0425 at 5.
  const Case cases[] = {
      {20, 0, 0.9365e-5 * square(293.15)},  // Swinbank
      {5, 0, 0.9365e-5 * square(278.15)},
      {20, 10, 0.9365e-5 * square(293.15) * 1.17},
      {0, 0, 0.739 * 5.62 / 5.67},  // Idso and Jackson, at their minimum and either side of it
      {-20, 5, 0.8087 * 5.62 / 5.67 * 1.0425},
  };
  for (const auto& [TAIR, CLOUD, emissivity] : cases) {
    const Waterbody waterbody = lake({.TAIR = TAIR, .CLOUD = CLOUD});
    // Dividing by 0.97 and by the black-body radiation at air temperature leaves the emissivity,
    // clouds included.
    EXPECT_NEAR(Atmosphere(waterbody).longwave_radiation() / 0.97 / black_body(TAIR), emissivity,
                1e-4);
  }
}

TEST(Atmosphere, ASurfaceLosesHeatByRadiationEvaporationAndConduction) {
  // The vapour pressure is 17.535 mmHg at 20 C and 9.209 mmHg at 10 C.
  const double radiation = 0.9718 * black_body(20);
  const double dryness = 17.535 - 9.209;
  const auto loss = [](double TAIR, double TDEW, double wind, double exponent, bool convective) {
    Waterbody waterbody = lake({.TAIR = TAIR, .TDEW = TDEW});
    waterbody.heat.wind_function_exponent = exponent;
    waterbody.heat.evaporation_convective_formula = convective;
    return Atmosphere(waterbody).surface_heat_loss(20, wind);
  };
  // With air and dew point at the water's own 20 C, evaporation and conduction vanish and
  // radiation is left.
  EXPECT_NEAR(loss(20, 20, 4, 2, false), radiation, 0.05);
  // Evaporation adds 16.56 * 8.326, about 138 W/m2; air as warm as the water still conducts
  // nothing.
  EXPECT_NEAR(loss(20, 10, 4, 2, false), radiation + (9.2 + 0.46 * 16) * dryness, 0.1);
  // 4^1.5 is 8, so the wind function is 12.88. Air 5 K warmer gives back 12.88 * 0.47 * 5, about
  // 30 W/m2.
  EXPECT_NEAR(loss(25, 20, 4, 1.5, false), radiation - (9.2 + 0.46 * 8) * 0.47 * 5, 0.05);

  // In a calm the air at the surface is lighter by 11.28 K. Under warm air only the wind counts.
  EXPECT_NEAR(loss(10, 10, 0, 2, true), radiation + 3.59 * std::cbrt(11.28) * (dryness + 4.7), 0.1);
  EXPECT_NEAR(loss(25, 20, 4, 2, true), radiation - (0.7298 + 4.26) * 4 * 0.47 * 5, 0.05);
}

/// The equilibrium method has a sky of emissivity 0.776 and a straight line for the radiation of
/// the water. Its evaporation and conduction are the separate terms in other units.
TEST(Atmosphere, TheSurfaceIsInBalanceAtTheEquilibriumTemperature) {
  const MeteorologyInputs days[] = {{.TAIR = 20, .TDEW = 12, .wind_speed = 3, .SRON = 200},
                                    {.TAIR = 10, .TDEW = 5, .wind_speed = 6, .SRON = 120},
                                    {.TAIR = 28, .TDEW = 20, .wind_speed = 2, .SRON = 0}};
  for (const MeteorologyInputs& weather : days) {
    for (const double exponent : {1.0, 2.0}) {
      Waterbody waterbody = lake(weather);
      waterbody.heat.wind_function_exponent = exponent;
      const Atmosphere air(waterbody);
      const auto [ET, CSHE] = air.equilibrium_temperature(1, 1);
      const auto gain = [&](double T) {
        // Taking off heat_loss(T, 0) leaves evaporation and conduction alone, because gain brings
        // its own radiation of the water.
        const double to_air = air.surface_heat_loss(T, weather.wind_speed) - air.heat_loss(T, 0);
        return weather.SRON + 0.776 * black_body(weather.TAIR) - (302.8 + 3.714 * T) - to_air;
      };
      const double mean = (ET + weather.TDEW) / 2;
      // gain falls as the water warms, so its drop over 1 K is the exchange coefficient in W/m2/K.
      // The residual at ET divided by it is an error in kelvin.
      const double exchange = gain(mean - 0.5) - gain(mean + 0.5);
      EXPECT_NEAR(gain(ET) / exchange, 0, 0.15) << ET;
      EXPECT_NEAR(CSHE * water_heat_capacity / exchange, 1, 0.02) << ET;
    }
  }
}

TEST(Atmosphere, TheEquilibriumFeelsTheWindAtTwoMetresAndTheSunThatReachesTheWater) {
  Waterbody open = lake({.TAIR = 20, .TDEW = 10, .wind_speed = 2, .SRON = 100});
  Waterbody sheltered = lake({.TAIR = 20, .TDEW = 10, .wind_speed = 6, .SRON = 400});
  sheltered.wind_roughness_height = 0.02;  // ln(2 / 0.02) is two thirds of ln(20 / 0.02)
  sheltered.wind_measurement_height = 20;
  const auto expect_alike = [&](double sheltering) {
    const Equilibrium expected = Atmosphere(open).equilibrium_temperature(1, 1);
    const Equilibrium found = Atmosphere(sheltered).equilibrium_temperature(sheltering, 0.25);
    EXPECT_NEAR(found.ET, expected.ET, 1e-10);
    EXPECT_NEAR(found.CSHE, expected.CSHE, 1e-16);
  };
  // Both waters must feel the same weather: 6 m/s at 20 m is 4 m/s at 2 m and 2 m/s after
  // sheltering, and a quarter of 400 W/m2 is 100.
  expect_alike(0.5);

  // With the wind off its heights are not checked.
  open.meteorology.wind_speed = sheltered.meteorology.wind_speed = 0;
  sheltered.wind_off = true;
  // Equal heights give ln(1) = 0, by which a height correction would divide.
  sheltered.wind_measurement_height = sheltered.wind_roughness_height;
  expect_alike(1);
}

}  // namespace
}  // namespace pelmaridon
