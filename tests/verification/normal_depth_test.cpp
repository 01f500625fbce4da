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

}  // namespace
}  // namespace pelmaridon
