/*
 * Checks how a withdrawal spreads over the layers of a stratified water column, and what
 * temperature it then releases. The zone tests use a synthetic column whose density gradient is
 * set by N, so layer ranges and shares can be compared with closed formulas. The outflow tests use
 * the two-pool model and compare estimates with an actual release or with the temperature of one
 * layer.
 */
#include "withdrawal/withdrawal_zone.hpp"

#include <cmath>

#include <gtest/gtest.h>

#include "fixtures/two_pools.hpp"
#include "withdrawal/zone_outflow.hpp"

namespace pelmaridon {
namespace {

/// Layers 2 to 201, 0.1 m thick, from elevation 20 m down to 0, with the buoyancy frequency N.
struct LinearColumn {
  PerLayer top{202};
  PerLayer density{202};
  PerLayer area{202};

  explicit LinearColumn(double N) {
    // Entry 202 lies outside the water range, but its top is the bed at elevation 0, the lower
    // edge of layer 201.
    for (const int K : one_to(202)) {
      top(K) = (202 - K) / 10.0;
      // Density is 1000 at elevation 10 and grows linearly downward. N = 0 makes it uniform.
      density(K) = 1000.0 * (1.0 + N * N / 9.81 * (10.0 - top(K)));
      area(K) = 1;
    }
  }
  OutletColumn water() const { return {{2, 201}, top, density, area, 0.0, 20.0, 0.0}; }
};

double sum_of_shares(const WithdrawalZone& zone) {
  double sum = 0;
  for (const int K : zone.layers()) sum += zone.share(K);
  return sum;
}

TEST(WithdrawalZone, LinearStratificationGivesAParabolaOfTheClassicalThickness) {
  const double N = 0.05;
  const LinearColumn column(N);
  const double reach = 2.95;  // the edges fall on the first layers beyond, 3 m away
  // Both flows invert a thickness formula to give the same reach: Q = d^3 N for a point, and Q =
  // d^2 N W / 2 for a line of width W = 40.
  const Sink point{std::pow(reach, 3) * N, 10.0, 2, 201};
  const Sink line{reach * reach * N * 40 / 2, 10.0, 2, 201, false, 40.0};
  for (const Sink& sink : {point, line}) {
    const WithdrawalZone zone(column.water(), sink);
    ASSERT_EQ(zone.layers(), (Range{72, 132}));
    for (const int K : zone.layers()) {
      const double offset = (column.top(K) - 10.0) / 3.0;
      // The integral of 0.75 (1 - x^2) from -1 to 1 is 1, and a 0.1 m layer covers 0.1 / 3 of the
      // scaled offset.
      EXPECT_NEAR(zone.share(K), 0.75 * (1 - offset * offset) * 0.1 / 3.0, 1e-5) << K;
    }
  }
}

TEST(WithdrawalZone, NearTheSurfaceItIsThickerAndKeepsItsProfile) {
  const double N = 0.05;
  const LinearColumn column(N);
  // The surface is only 1 m above the sink, so half the flow still reaches 2.95 m down.
  const WithdrawalZone zone(column.water(), {std::pow(2.95, 3) * N / 2, 19.0, 2, 201});
  EXPECT_EQ(zone.layers(), (Range{2, 42}));
  // Layer 12 is at the sink and layer 2 is 1 m above it. The expected 0.885 differs from the 0.889
  // of a 3 m scale by more than the tolerance.
  EXPECT_NEAR(zone.share(2) / zone.share(12), 1 - 1 / (2.95 * 2.95), 1e-3);
}

TEST(WithdrawalZone, AlwaysGivesTheWholeFlow) {
  struct Case {
    const char* name;
    Sink sink;
    Range layers;
  };
  // With N = 0.05 a flow of 100 would reach about 12.6 m, past both surface and bed, so the limits
  // decide. A flow of 1e-6 reaches about 0.03 m, less than a layer.
  const Case cases[] = {
      {"in the air", {1e-6, 25.0, 2, 201}, {2, 3}},
      {"in the bed", {1e-6, -5.0, 2, 201}, {200, 201}},
      {"held by its limits", {100, 10.0, 95, 110}, {95, 110}},
      {"above its top limit", {100, 10.0, 105, 110}, {102, 110}},
      {"under its bottom limit", {100, 10.0, 2, 20}, {2, 20}},
      {"moved out of its limits", {1e-6, 10.0, 50, 60}, {50, 50}},
      {"with crossed limits", {100, 10.0, 150, 60}, {60, 60}},
      {"with limits outside the water", {100, 10.0, 500, -3}, {2, 2}},
      {"flowing backward", {-1, 10.0, 90, 120}, {90, 120}},
      {"a line without width", {1, 10.0, 90, 120, false, 0.0}, {90, 120}},
  };
  const LinearColumn column(0.05);
  for (const Case& c : cases) {
    const WithdrawalZone zone(column.water(), c.sink);
    EXPECT_EQ(zone.layers(), c.layers) << c.name;
    EXPECT_NEAR(sum_of_shares(zone), 1.0, 1e-14) << c.name;
  }
}

TEST(WithdrawalZone, MixedWaterIsDrawnByArea) {
  LinearColumn column(0.0);
  const Sink sink{1, 10.0, 2, 201};
  column.area(7) = 201;
  // The other 199 layers have area 1, so the total is 201 + 199 = 400.
  EXPECT_DOUBLE_EQ(WithdrawalZone(column.water(), sink).share(7), 201.0 / 400);

  column.area.fill(0.0);
  const WithdrawalZone without_area(column.water(), sink);
  // With no area to weight by, the whole flow goes to layer 102, whose top is at the sink's
  // elevation.
  EXPECT_EQ(without_area.layers(), (Range{102, 102}));
  EXPECT_EQ(without_area.share(102), 1.0);
}

TEST(ZoneOutflow, TheEstimateIsWhatAWithdrawalThereReleases) {
  Model model = two_pools::make({.withdrawal_count = 1});
  model.branches(1).CUS = 3;
  Withdrawal& withdrawal = model.withdrawals(1);
  withdrawal.IWD = 2;  // dry
  withdrawal.withdrawal_branch = 1;
  withdrawal.withdrawal_top_layer = 2;
  withdrawal.withdrawal_bottom_layer = 11;
  EXPECT_EQ(estimate_withdrawal_zone_temperature(model, withdrawal, 4.5), 0.0);

  withdrawal.QWD = 0.4;
  // Taken before the withdrawal gets its own elevation, so the estimate must use the 4.5 passed
  // in.
  const double estimate = estimate_withdrawal_zone_temperature(model, withdrawal, 4.5);
  withdrawal.withdrawal_elevation = 4.5;
  withdrawal_zone_outflow(model, withdrawal);
  EXPECT_DOUBLE_EQ(withdrawal.release.temperature, estimate);

  double heat = 0;
  for (const int K : withdrawal.zone()) heat += withdrawal.QSW(K) * two_pools::temperature(K, 3);
  // Several layers must contribute, or the heat balance would not test the mixing.
  EXPECT_GT(withdrawal.zone().size(), 3);
  EXPECT_NEAR(heat, 0.4 * estimate, 1e-12);
}

TEST(ZoneOutflow, AnOutletSeesTheLayersAtTheEndOfASlopingBranch) {
  Model model = two_pools::make();
  // The tiny flow keeps the zone thin enough to release the temperature of a single layer.
  const OutletStructure& outlet = two_pools::add_outlet(model, 1, 0, 1e-9);
  const double level = estimate_structure_zone_temperature(model, 1, outlet, 6.5);
  EXPECT_NEAR(level, two_pools::temperature(5, 4), 1e-9);

  model.branches(1).branch_slope_sine = 0.04;  // 2 m over half a segment
  // Lowering the outlet from 6.5 to 4.5 offsets the 2 m drop, so it draws from the same layer.
  EXPECT_DOUBLE_EQ(estimate_structure_zone_temperature(model, 1, outlet, 4.5), level);
}

}  // namespace
}  // namespace pelmaridon
