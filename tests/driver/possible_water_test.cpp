#include "driver/possible_water.hpp"

#include <limits>
#include <string>

#include <gmock/gmock.h>

#include "fixtures/error_message.hpp"
#include "fixtures/scenario.hpp"
#include "fixtures/whole_run.hpp"
#include "model/natural_ranges.hpp"

namespace pelmaridon {
namespace {

using testing::ElementsAre;
using testing::StartsWith;

// The basin's grid has ten layers of 1 m over a bed at 0 m, so its top is at 10 m.
TEST(PossibleWater, ASurfaceAboveTheGridIsWarnedOfInEveryStepAndEndsTheRunAGridHigher) {
  Scenario s(Basin{.segments = 3, .level = 10.5});
  Simulation run(s.finish(), s.directory());
  run_steps(run, 3);
  Warnings& warnings = run.model().warnings;
  warnings.summarise_repeats();
  EXPECT_THAT(warnings.pending(),
              ElementsAre("Water surface is above the top of layer 2 in segment 2 at day 1.000",
                          StartsWith("Water surface is above the top of layer 2: 3 times from "
                                     "day 1.000 to day 1.00")));
  EXPECT_EQ(warnings.computation_count(), 1U);

  // Higher above the top than the grid is high, the water would be more than the grid holds.
  s.levels([](int /*I*/) { return 20.5; });
  Simulation flooded(s.finish(), s.directory());
  EXPECT_EQ(error_message([&] { flooded.step(); }),
            "Water surface above the top of the grid on day 1.000 in segment 2, layer 2: at "
            "20.500 m, 10.500 m above the top of the layer at 10.000 m, more than the grid of the "
            "waterbody is high, 10.000 m; the grid has no banks so high");
}

TEST(PossibleWater, WaterAboveItsBoilingPointEndsTheRun) {
  for (const double temperature : {99.0, 101.0}) {
    Scenario s(Basin{.segments = 3});
    s.temperature(temperature);
    Simulation run(s.finish(), s.directory());
    const std::string message = error_message([&] { run_steps(run, 2); });
    if (temperature < natural::water_temperature.high) {
      EXPECT_EQ(message, "no error");
    } else {
      EXPECT_EQ(message,
                "Water above its boiling point on day 1.000 in segment 2, layer 2: 101.000 deg C");
    }
  }
}

// Fresh water freezes at 0 deg C, and stays liquid in a run down to 3 deg C below; the ice that
// 3 deg C of supercooling would form in the basin's 1 m layers is far more than the 5 mm at which
// the ice computation forms it.
TEST(PossibleWater, WaterColderThanItsFreezingPointAllowsEndsTheRun) {
  for (const double temperature : {-2.9, -3.1}) {
    Scenario s(Basin{.segments = 3});
    s.temperature(temperature);
    Simulation run(s.finish(), s.directory());
    const std::string message = error_message([&] { run_steps(run, 2); });
    if (temperature > -natural::supercooling_margin) {
      EXPECT_EQ(message, "no error");
    } else {
      EXPECT_EQ(message,
                "Water below its freezing point on day 1.000 in segment 2, layer 2: -3.100 deg C, "
                "where water of its salinity, 0.000 g/kg, freezes at 0.000 deg C and stays liquid "
                "no colder than -3.000 deg C");
    }
  }
}

// The detailed ice computation forms its first cover only once the cooling of the surface layer
// would make 5 mm of ice: 3.5 deg C of supercooling in a layer of 0.1 m makes 4.8 mm, which it lets
// be. Without the ice computation that water is beyond what any run holds.
TEST(PossibleWater, WaterAsColdAsTheIceComputationLetsAThinSurfaceLayerCoolIsSound) {
  for (const bool ice : {true, false}) {
    SCOPED_TRACE(ice);
    Scenario s(Basin{.segments = 3, .layers = 20, .layer_height = 0.1});
    s.temperature(-3.5);
    s.model.waterbodies(1).ice.waterbody_ice_computation = ice;
    s.model.waterbodies(1).ice.detailed_ice_on = ice;
    Simulation run(s.finish(), s.directory());
    const std::string message = error_message([&] { run_steps(run, 2); });
    if (ice) {
      EXPECT_EQ(message, "no error");
      EXPECT_EQ(run.model().heat.ICETH(2), 0);
    } else {
      EXPECT_THAT(message,
                  StartsWith("Water below its freezing point on day 1.000 in segment 2, "));
      EXPECT_THAT(message, testing::HasSubstr(": -3.500 deg C"));
    }
  }
}

// The run ends at the step that holds the value, not at its end.
TEST(PossibleWater, AStateThatIsNotAFiniteNumberEndsTheRunAtItsStep) {
  Scenario s(Basin{.segments = 3});
  Simulation run(s.finish(), s.directory());
  run_steps(run, 1);
  run.model().heat.ICETH(3) = std::numeric_limits<double>::quiet_NaN();
  const std::string message = error_message([&] { run.step(); });
  EXPECT_THAT(message, StartsWith("A state that is not a finite number on day 1.0"));
  EXPECT_THAT(message, testing::EndsWith(" in segment 3: the ice thickness is NaN"));
}

}  // namespace
}  // namespace pelmaridon
