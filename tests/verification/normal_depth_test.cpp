// Uniform flow in a sloping channel, where friction balances gravity.

#include <gtest/gtest.h>

#include "fixtures/scenario.hpp"
#include "fixtures/whole_run.hpp"

namespace pelmaridon {
namespace {

// Chezy: 1.5 m of water, 50 m wide, has a hydraulic radius of 75 / 53 m, so it flows at
// 40 sqrt(1.415 x 5e-4) = 1.064 m/s and carries 79.80 m3/s.
TEST(NormalDepth, AChannelStartedAtRestSettlesOnChezysLaw) {
  Scenario s(Basin{.segments = 20,
                   .length = 250,
                   .width = 50,
                   .layers = 1,
                   .layer_height = 2,
                   .level = 1.5,
                   .slope = 5e-4});
  s.chezy_friction(40);
  s.inflow(1, 79.80);
  s.downstream_head(1, 1.5 - 125 * 5e-4);  // the level is that at the end of the last segment
  s.time_step(20);
  Simulation run(s.finish(), s.directory());
  run_until(run, 1.5);

  const Model& model = run.model();
  for (const int I : model.branches(1).all_segments()) {
    EXPECT_NEAR(model.surface.H2(2, I), 1.500, 0.0005) << "segment " << I;
    EXPECT_NEAR(model.hydro.U(2, I), 1.064, 0.0005) << "segment " << I;
  }
}

// Over a lake that lies under the river's bed, the surface runs on through the mouth at half the
// slope of the bed. Chezy's law gives a depth of 1.90 m for that slope.
TEST(NormalDepth, ARiverThatFallsIntoALakeDoesNotFeelItsLevel) {
  for (const double lake_level : {9.5, 6.5}) {
    Scenario s(
        {Basin{.segments = 20,
               .length = 250,
               .width = 50,
               .layers = 2,
               .level = 11.5,
               .bottom = 10,
               .slope = 5e-4},
         Basin{.segments = 2, .length = 20000, .width = 50, .layers = 13, .level = lake_level}});
    s.chezy_friction(40);
    s.inflow(1, 79.80);
    s.discharge_into(1, s.first_segment(2));
    s.outflow(2, 79.80, 1);
    s.time_step(20);
    Simulation run(s.finish(), s.directory());
    const Model& model = run.model();
    const double volume = stored_volume(model);
    run_until(run, 1.5);
    EXPECT_NEAR(stored_volume(model), volume, 1.01 * 79.80 * 20) << "one step's flow is on its way";
    EXPECT_LT(largest_departure(model, model.heat.T2, 4), 1e-8);
    EXPECT_NEAR(model.surface.ELWS(21) - 10, 1.90, 0.02);
  }
}

}  // namespace
}  // namespace pelmaridon
