// Water that nothing pushes does not move, whatever the shape of its bed.

#include <cmath>

#include <gtest/gtest.h>

#include "fixtures/scenario.hpp"
#include "fixtures/whole_run.hpp"

namespace pelmaridon {
namespace {

// Builds two basins with an irregular bed and no driving flow set, takes 1000 steps, then requires
// near-zero velocity and an unchanged level in the wet cells.
TEST(Rest, ALevelSurfaceOverAnUnevenBedStaysAtRest) {
  Scenario s({Basin{.segments = 12, .layers = 10, .level = 8.37},
              Basin{.segments = 4, .layers = 10, .same_waterbody = true}});
  // The deepest layer with any width varies between 7 and 11: segment 2 gives 7 + 6 % 5 = 8,
  // segment 3 gives 11.
  s.widths([](int K, int I) {
    const int bottom_layer = 7 + (I * 3) % 5;
    return K > bottom_layer ? 0.0 : 140.0 - 9.0 * K + 11.0 * (I % 4);
  });
  s.discharge_into(2, 6);
  s.chezy_friction(60);
  Simulation run(s.finish(), s.directory());
  run_steps(run, 1000);

  const Model& model = run.model();
  for_each_wet_cell(model, [&](int K, int I) {
    EXPECT_LT(std::abs(model.hydro.U(K, I)), 1e-10) << "layer " << K << ", segment " << I;
    EXPECT_NEAR(model.surface.ELWS(I), 8.37, 1e-10);
  });
}

}  // namespace
}  // namespace pelmaridon
