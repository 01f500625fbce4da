/*
 * Checks two processes that change suspended solids within a step: wind waves lifting them off the
 * bed, and coagulation passing them from one group to the next. Both tests set the group
 * parameters, step a Beaker and read the sources by layer. The second builds another Beaker after
 * changing the scenario.
 */
#include <gtest/gtest.h>

#include "kinetics/beaker.hpp"

namespace pelmaridon {
namespace {

// By the Shore Protection Manual, 10 m/s over 500 m of water 1 m deep raises waves of 0.160 m and
// 1.40 s. They shear a bed at 1 m with 0.231 dyn/cm2, and one at 2 m with 0.004.
TEST(SuspendedSolids, WindWavesLiftTheShallowBedOnly) {
  Scenario s = beaker_scenario({.solids = 1});
  narrow_downward(s);
  const int solids = s.model.layout.suspended_solids_index(1);
  s.simulate(solids, 0);
  s.model.groups.solids(1) = {.suspended_solids_resuspension_on = true,
                              .solids_critical_shear = 0.01};
  Beaker beaker(s);
  beaker.model.grid.downstream_fetch.fill(0);
  // Half of the 20 m/s set below reaches the water, which makes the 10 m/s of the waves above.
  beaker.model.wind.wind_sheltering.fill(0.5);
  EXPECT_EQ(beaker.react().source(solids, 2), 0) << "in a calm";

  beaker.model.waterbodies(1).meteorology.wind_speed = 20;
  const double lifted_in_a_step = beaker.react().source(solids, 2) * 60 / seconds_per_day;
  // 40 of the 100 m of layer 2 are bed, hence the 0.4. The bed of layer 3 feels 0.004 dyn/cm2,
  // under the critical 0.01, and gives nothing.
  EXPECT_NEAR(lifted_in_a_step, 0.01762 * 0.4, 3e-5);
  EXPECT_EQ(beaker.source(solids, 3), 0);
}

TEST(SuspendedSolids, EachGroupCoagulatesIntoTheNextByItsOwnOrder) {
  Scenario s = beaker_scenario({.solids = 4});
  const Range solids = s.model.layout.suspended_solids;
  for (const int group : one_to(4)) {
    s.simulate(s.model.layout.suspended_solids_index(group), 3);
    // The orders are 0, 1, 2 and 0. At 3 g/m3 the first three groups pass on 2, 2 x 3 = 6 and 2 x
    // 9 = 18 a day; the last has no group to pass to and only gains.
    s.model.groups.solids(group) = {.solids_coagulation_rate = per_day(2),
                                    .suspended_solids_transfer_order = (group - 1) % 3};
  }
  Beaker beaker(s);
  // Order 0 would take 2 x 60 / 86400 = 0.0014 g/m3 in a step, more than this layer holds.
  beaker.concentration(solids.first, 4) = 0.001;
  beaker.react();

  EXPECT_NEAR(beaker.source(solids.first, 3), -2, 1e-12);
  EXPECT_NEAR(beaker.source(solids.first + 1, 3), 2 - 6, 1e-12);
  EXPECT_NEAR(beaker.source(solids.first + 2, 3), 6 - 18, 1e-12);
  EXPECT_NEAR(beaker.source(solids.last, 3), 18, 1e-12);
  EXPECT_NEAR(beaker.source(solids.first, 4), -0.001 * 1440, 1e-12) << "all there is, in one step";

  s.model.groups.solids(2).suspended_solids_transfer_order = 3;
  Beaker unknown_order(s);
  unknown_order.react();
  EXPECT_NEAR(unknown_order.source(solids.first + 1, 3), 2, 1e-12) << "it passes nothing on";
  EXPECT_NEAR(unknown_order.source(solids.first + 2, 3), -18, 1e-12);
}

}  // namespace
}  // namespace pelmaridon
