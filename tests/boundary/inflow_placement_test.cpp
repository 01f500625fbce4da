/*
 * Puts one inflow at a time into a small model and checks how its water is divided over the
 * layers. The first test sends the same temperature and flow through a tributary and through a
 * branch inflow, so both paths must give equal shares. The second gives a tributary two elevations
 * instead. One model serves all cases of a test, so each case has to overwrite what the previous
 * one left.
 */
#include "boundary/inflow_placement.hpp"

#include <map>

#include <gtest/gtest.h>

#include "fixtures/two_pools.hpp"

namespace pelmaridon {
namespace {

using Shares = std::map<int, double>;

void expect_shares(const PerLayer& fraction, Shares shares) {
  // Looking up a layer that is not listed inserts 0, so unlisted layers must be empty. The map is
  // a copy, which keeps these zeros out of the caller's case.
  for (const int K : one_to(fraction.extent())) EXPECT_NEAR(fraction(K), shares[K], 1e-14) << K;
}

TEST(InflowPlacement, AnInflowFillsHalfOfEachLayerFromItsOwnDensityUpThenDown) {
  struct Case {
    double temperature;  // layers 2 to 5 hold 20.2 to 17.2 C
    double flow;         // 5 m3/s fill half a cell
    Shares shares;
    Range tributary_layers;
    int branch_top_layer;
  };
  // At 19.5 C and 12.5 m3/s, layer 3 (19.2 C) takes 5 / 12.5 = 0.4, layer 2 above it 0.4, and
  // layer 4 the remaining 0.2. At 50 m3/s the four layers cannot hold the water, and layer 2 takes
  // the rest, 0.7.
  const Case cases[] = {
      {18.5, 4, {{4, 1}}, {4, 4}, 4},
      {18.5, 0, {{4, 1}}, {4, 4}, 4},
      {18.5, -50, {{4, 1}}, {4, 4}, 4},
      {18.5, 12.5, {{4, 0.4}, {3, 0.4}, {2, 0.2}}, {2, 4}, 2},
      {19.5, 12.5, {{3, 0.4}, {2, 0.4}, {4, 0.2}}, {2, 4}, 3},
      {30.0, 8, {{2, 0.625}, {3, 0.375}}, {2, 3}, 2},
      {4.0, 50, {{5, 0.1}, {4, 0.1}, {3, 0.1}, {2, 0.7}}, {2, 5}, 3},
  };
  Model model = two_pools::make({.tributary_count = 1});
  model.grid.segment_bottom_layer(2) = 5;
  model.waterbodies(1).inflow_density_placement_on = true;
  const LoopCursors at = cursors_of_branch(model, 1);
  BranchFlowState& inflow = model.branches(1).flows;
  Tributary& tributary = model.tributaries(1);
  tributary.ITR = 2;
  tributary.placement.rule = InflowPlacement::Rule::by_density;

  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.temperature << " C, " << c.flow << " m3/s");
    tributary.TTR = inflow.TIN = c.temperature;
    tributary.QTR = inflow.QIN = c.flow;
    place_tributary(model, at, tributary);
    place_branch_inflow(model, at);
    expect_shares(tributary.tributary_layer_fraction, c.shares);
    expect_shares(inflow.branch_inflow_layer_fraction, c.shares);
    EXPECT_EQ(tributary.layers(), c.tributary_layers);
    EXPECT_EQ(inflow.branch_inflow_top_layer, c.branch_top_layer);
    EXPECT_EQ(inflow.branch_inflow_bottom_layer, c.tributary_layers.last);
  }
}

TEST(InflowPlacement, ABandIsSharedByAreaWithinTheWetLayers) {
  struct Case {
    double top;
    double bottom;
    Shares shares;
  };
  // Whole cells count, so a top of 8.5 shares like 8.0: 30 / (30 + 10) = 0.75. Bands beyond the
  // water go to the nearest wet layer, 2 or 11.
  const Case cases[] = {
      {8.0, 6.5, {{4, 0.75}, {5, 0.25}}},
      {8.5, 6.5, {{4, 0.75}, {5, 0.25}}},
      {7.6, 7.4, {{5, 1}}},
      {50, 40, {{2, 1}}},
      {2.0, -9, {{10, 0.5}, {11, 0.5}}},
      {0.5, 0.2, {{11, 1}}},
      {-5, -9, {{11, 1}}},
  };
  Model model = two_pools::make({.tributary_count = 1});
  model.geometry.cell_area_2(4, 3) = 30;
  Tributary& tributary = model.tributaries(1);
  tributary.ITR = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.top);
    tributary.placement = {InflowPlacement::Rule::between_elevations, c.top, c.bottom};
    place_tributary(model, cursors_of_branch(model, 1), tributary);
    expect_shares(tributary.tributary_layer_fraction, c.shares);
    EXPECT_EQ(tributary.layers(), (Range{c.shares.begin()->first, c.shares.rbegin()->first}));
  }
}

}  // namespace
}  // namespace pelmaridon
