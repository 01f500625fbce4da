/*
 * Checks the oxygen that water takes up from the air, in three stages: the saturation
 * concentration, the transfer velocity of each formula, and the source that the kinetics make of
 * both. The first two call free functions with plain numbers; only the last builds a Beaker. A
 * velocity of 0.6 recurs throughout because it is the floor under the formulas.
 */
#include "kinetics/reaeration.hpp"

#include <vector>

#include <gtest/gtest.h>

#include "kinetics/beaker.hpp"
#include "model/oxygen_saturation.hpp"

namespace pelmaridon {
namespace {

using enum WaterbodyType;

TEST(Reaeration, SaturationFallsWithWarmthAndSalt) {
  for (const auto& [T, fresh] : {std::pair{0, 14.625}, {10, 11.290}, {20, 9.095}, {30, 7.555}}) {
    // The 35 is passed here as well and must be ignored, since only the flag turns it into salt.
    EXPECT_NEAR(oxygen_saturation(T, 35, 1, /*salt=*/false), fresh, 0.001);
  }
  // The tables of Benson and Krause give 7.40 g/m3 for seawater at 20 deg C.
  EXPECT_NEAR(oxygen_saturation(20, 35, 1, /*salt=*/true), 7.40, 0.01);
}

// The expected velocities were worked out by hand from the published formulas.
TEST(Reaeration, EveryFormulaGivesItsTransferVelocity) {
  constexpr SurfaceRenewal stream{
      .flow = 30, .velocity = 0.6, .depth = 2, .surface_width = 25, .slope = 0.002, .wind = 6};
  // The values belong to consecutive equation numbers, starting at `equation`, so leaving one out
  // shifts all that follow. The four coefficients matter only to formulas that take them from the
  // input: river equation 9 gives 3 x 0.6^0.5 x 2^-1.5 x 0.002^0.1 a day, times the depth of 2, or
  // 0.8826. Lake equation 14 gives 3 + 0.5 x 6^-1.5 = 3.034.
  const auto expect = [&](WaterbodyType type, int equation, const std::vector<double>& velocities) {
    for (const double velocity : velocities) {
      EXPECT_NEAR(transfer_velocity({type, equation, 3, 0.5, -1.5, 0.1}, stream), velocity, 1e-4)
          << "family " << static_cast<int>(type) << ", equation " << equation;
      ++equation;
    }
  };
  expect(river, 0, {1.9165, 2.1636, 1.9165, 36.5854, 2.0984, 6.7426, 2.451, 21.5375, 8.756});
  expect(river, 9, {0.8826, 6.385, 0.6});
  expect(lake, 0, {0.6, 5.184, 2.052, 1.2204, 1.8623, 3.3237, 2.3, 0.9972, 5.248, 0.8095});
  expect(lake, 10, {0.9936, 1.5552, 1.914, 5.58, 3.034, 0.6});
  expect(estuary, 0, {1.9165, 3.3730, 4.9216, 0.6});
  expect(other, 1, {0.6});
}

TEST(Reaeration, FormulasChangeWithTheSizeOfTheStreamAndTheWind) {
  struct Case {
    WaterbodyType type;
    int equation;
    SurfaceRenewal renewal;
    double velocity;
  };
  // Velocity, depth and slope are those of `stream` in the test above, but the flow is 0.2 instead
  // of 30. Equation 3 then gives 74.8337 where it gave 36.5854.
  constexpr SurfaceRenewal brook{.flow = 0.2, .velocity = 0.6, .depth = 2, .slope = 0.002};
  const std::vector<Case> cases{
      {river, 0, {.velocity = 0.6, .depth = 0.5}, 6.8177},  // shallow: Owens and Gibbs
      {river, 0, {.velocity = 0.3, .depth = 2}, 1.5299},    // slow: O'Connor and Dobbins
      {river, 3, brook, 74.8337},
      {river, 7, brook, 44.9948},
      {river, 8, brook, 16.7893},
      {river, 7, {.depth = 2}, 0.6},
      {river, 1, {}, 0.6},
      {lake, 2, {.wind = 3.5}, 0.7},
      {lake, 7, {.wind = 5.5}, 0.8490},
      {lake, 9, {.wind = 4.1}, 0.6},  // the light-wind laws of these two stay under the floor
      {lake, 13, {.wind = 1.6}, 0.6},
  };
  for (const auto& [type, equation, renewal, velocity] : cases) {
    EXPECT_NEAR(transfer_velocity({type, equation}, renewal), velocity, 1e-4) << equation;
  }
}

TEST(Reaeration, WarmWaterExchangesFasterAndIceStopsIt) {
  Scenario s = beaker_scenario();
  s.temperature(30);
  const int oxygen = s.model.layout.dissolved_oxygen_index;
  s.simulate(oxygen, 5);
  record_all_fluxes(s);
  Beaker beaker(s);
  beaker.model.grid.altitude_pressure_factor.fill(1);

  // The floor of 0.6 m/day grows by 1.024 for each of the 10 degrees above 20, a factor of
  // 1.26765. Times the deficit of 2.555 g/m3, that is 1.94 g/m3 a day in a layer 1 m thick.
  EXPECT_NEAR(beaker.react().source(oxygen, 2), 0.6 * 1.26765 * (7.555 - 5), 1e-3);
  beaker.model.heat.segment_ice_cover.fill(true);
  EXPECT_EQ(beaker.react().source(oxygen, 2), 0);
  EXPECT_EQ(beaker.flux(flux::do_reaeration, 2), 0);
}

}  // namespace
}  // namespace pelmaridon
