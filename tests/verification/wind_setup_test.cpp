// A steady wind piles water against the far end of a closed basin, 10 km long and 10 m deep.

#include <gtest/gtest.h>

#include "fixtures/scenario.hpp"
#include "fixtures/whole_run.hpp"

namespace pelmaridon {
namespace {

Model basin_after_wind(double orientation, double wind_direction, double days) {
  Scenario s(Basin{.segments = 20, .length = 500, .layers = 11, .level = 10});
  s.model.grid.segment_orientation.fill(orientation);
  s.weather({.wind_speed = 10, .wind_direction = wind_direction});
  Simulation run(s.finish(), s.directory());
  run_until(run, 1 + days);
  return run.model();
}

// Without bed friction the slope alone carries the stress: (1.25 / 1000) x 0.0005 sqrt(10) x 10^2
// over g h.
TEST(WindSetUp, TheSlopeBalancesTheStress) {
  const Model model = basin_after_wind(0, 0, 0.5);
  const double slope = (model.surface.ELWS(12) - model.surface.ELWS(11)) / 500;
  EXPECT_NEAR(slope, 2.015e-6, 0.03 * 2.015e-6);
}

TEST(WindSetUp, TurningBasinAndWindTogetherChangesNothing) {
  const Model straight = basin_after_wind(0, 0.5, 0.1);
  for (const double angle : {1.25, 3.0, 5.5}) {
    const Model turned = basin_after_wind(angle, angle + 0.5, 0.1);
    for_each_wet_cell(straight, [&](int K, int I) {
      EXPECT_NEAR(turned.hydro.U(K, I), straight.hydro.U(K, I), 1e-10) << angle;
      EXPECT_NEAR(turned.surface.ELWS(I), straight.surface.ELWS(I), 1e-10) << angle;
    });
  }
}

}  // namespace
}  // namespace pelmaridon
