// Reactions in a closed basin at 20 deg C, against their closed forms.

#include <cmath>

#include <gtest/gtest.h>

#include "fixtures/round_rates.hpp"
#include "fixtures/whole_run.hpp"

namespace pelmaridon {
namespace {

Scenario closed_pond(const GroupCounts& groups) {
  Scenario s(Basin{.segments = 2, .layers = 1}, groups);
  s.temperature(20);
  s.time_step(300);
  return s;
}

TEST(Decay, FirstOrderLeavesOneOverEAndZeroOrderCountsTheAge) {
  Scenario s = closed_pond({.generic = 2});
  const int decaying = s.model.layout.generic_index(1);
  const int age = s.model.layout.generic_index(2);
  s.simulate({{decaying, 1.0}, {age, 0.0}});
  s.model.groups.generic(1).generic_first_order_decay = per_day(0.2);
  s.model.groups.generic(2).generic_zero_order_decay = per_day(-1);
  Simulation run(s.finish(), s.directory());
  run_until(run, 6);

  // 1440 explicit steps leave (1 - 1/1440)^1440, where the limit is 0.367879.
  const PerCellAndGroup& concentration = run.model().constituents.constituent_concentration;
  EXPECT_NEAR(concentration(2, 2, decaying), 0.367752, 0.5e-6);
  EXPECT_NEAR(concentration(2, 2, age), 5.0, 1e-10);
}

// Streeter and Phelps: with 10 g/m3 decaying at 0.3/day and reaeration at 1/day, the deficit peaks
// after ln(1 / 0.3) / 0.7 = 1.720 days at 1.791 g/m3, which leaves 7.305. Steps of 300 s
// give 7.303.
TEST(Decay, OxygenSagsAndRecoversAsStreeterAndPhelpsPredict) {
  Scenario s = closed_pond({.cbod = 1});
  const int oxygen = s.model.layout.dissolved_oxygen_index;
  constexpr double saturation = 9.0953;
  s.simulate({{s.model.layout.cbod_index(1), 10.0}, {oxygen, saturation}});
  s.model.groups.cbod(1).cbod_decay_rate = per_day(0.3);
  s.model.waterbodies(1).reaeration = {WaterbodyType::lake, 14, /*constant, in m/day*/ 1.0};
  s.levels([](int) { return 0.0; });
  s.model.waterbodies(1).bottom_elevation = -1;  // the surface lies at sea level
  Simulation run(s.finish(), s.directory());

  double least = saturation;
  double when = 0;
  while (run.model().time.ELTMJD < 6) {
    run.step();
    const double t = run.model().time.ELTMJD;
    const double computed = run.model().constituents.constituent_concentration(2, 2, oxygen);
    const double deficit = 10 * 0.3 / 0.7 * (std::exp(-0.3 * t) - std::exp(-t));
    ASSERT_NEAR(computed, saturation - deficit, 0.004) << "day " << t;
    if (computed < least) when = t;
    least = std::min(least, computed);
  }
  EXPECT_NEAR(least, 7.303, 0.0005);
  EXPECT_NEAR(when, 1.72, 0.005);
}

}  // namespace
}  // namespace pelmaridon
