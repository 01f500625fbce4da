/*
 * Checks the boundary flows of a small two-pool model against values worked out by hand. A test
 * builds the model, changes the inputs it is about, calls `compute` and reads the results back
 * from the same model. `compute` runs the calculation twice, while the values expected are those
 * of a single run, so sums such as `QOUT` have to start afresh.
 */
#include "boundary/boundary_flows.hpp"

#include <numeric>

#include <gtest/gtest.h>

#include "fixtures/two_pools.hpp"

namespace pelmaridon {
namespace {

using two_pools::KT;

/// Twice, as when a step is repeated: nothing may add up.
void compute(Model& model) {
  BoundaryFlows flows(model);
  JunctionMapping junctions(model);
  compute_boundary_flows(model, flows, junctions);
  compute_boundary_flows(model, flows, junctions);
}

double column_sum(const PerCell& field, int I) {
  return std::accumulate(field.slice(I).begin(), field.slice(I).end(), 0.0);
}

TEST(BoundaryFlows, OutletsMixIntoTheBranchThatTakesTheirRelease) {
  // Layer 3 holds water of 19.4 deg C and 4.54 g/m3 of oxygen at the dam, layer 10 12.4 and 1.04.
  // An outlet that takes water in counts in the net flow but not in the mix of what leaves, which
  // a net flow near 0 would otherwise blow up to 82.4 deg C. Where no water leaves, the branch
  // below gives up water of the mix that the outlets take in.
  struct Case {
    // With 1 and 3 m3/s the mix is (19.4 + 37.2) / 4 = 14.15 deg C. With -1 and 3 the net flow is
    // 2, but only the lower outlet gives water, so the mix is its 12.4.
    double upper_flow, lower_flow, net, temperature, oxygen;
  };
  for (const Case& c : {Case{1.0, 3.0, 4.0, (19.4 + 3 * 12.4) / 4, (4.54 + 3 * 1.04) / 4},
                        Case{1.0, -0.9, 1.0 - 0.9, 19.4, 4.54}, Case{-1.0, 3.0, 2.0, 12.4, 1.04},
                        Case{-1.0, 0.0, -1.0, 19.4, 4.54}}) {
    SCOPED_TRACE(testing::Message() << c.upper_flow << " and " << c.lower_flow << " m3/s");
    Model model = two_pools::make();
    for (const auto& [layer, flow] : {std::pair{3, c.upper_flow}, {10, c.lower_flow}, {6, 0.0}}) {
      OutletStructure& outlet = two_pools::add_outlet(model, 1, 11.5 - layer, flow);
      // Equal limits confine the zone to one layer, whose share is exactly 1; `QOUT` can then be
      // compared for equality.
      outlet.structure_top_layer = outlet.structure_bottom_layer = layer;
    }
    model.branches(1).outflow_receiving_branch = 2;
    compute(model);

    const Branch& dam = model.branches(1);
    // The zone outflow adds to `QOUT`, so without a reset between the two runs a flow of 1 would
    // stand here as 2.
    EXPECT_EQ(dam.flows.QOUT(3), c.upper_flow);
    EXPECT_EQ(dam.flows.QOUT(10), c.lower_flow);
    const int DO = model.layout.dissolved_oxygen_index;
    const Stream& joined = model.branches(2).flows.joined_inflow;
    EXPECT_DOUBLE_EQ(joined.flow, c.net);
    EXPECT_DOUBLE_EQ(joined.temperature, c.temperature);
    EXPECT_DOUBLE_EQ(joined.concentration(DO), c.oxygen);
    EXPECT_EQ(dam.outlets(3).release.temperature, missing_value);
    EXPECT_EQ(dam.outlets(3).release.concentration(DO), missing_value);
  }
}

TEST(BoundaryFlows, WhatIsPlacedInADrySegmentActsInTheFirstWetOne) {
  Model model = two_pools::make({.tributary_count = 1, .withdrawal_count = 1});
  model.branches(1).CUS = 3;
  model.grid.right_face_bottom_layer(3) = 6;  // half of the layers
  Tributary& tributary = model.tributaries(1);
  Withdrawal& withdrawal = model.withdrawals(1);
  // Segment 2 lies upstream of the first active one, 3, so both must act there: -5 from the
  // tributary and 2 withdrawn make -7.
  tributary.ITR = withdrawal.IWD = 2;
  tributary.tributary_branch = withdrawal.withdrawal_branch = 1;
  tributary.QTR = -5;
  withdrawal.QWD = 2;
  compute(model);

  EXPECT_EQ(column_sum(model.hydro.cell_flow_source_sink, 2), 0.0);
  EXPECT_NEAR(column_sum(model.hydro.cell_flow_source_sink, 3), -7.0, 1e-14);
  EXPECT_NEAR(column_sum(model.hydro.junction_momentum_lateral, 3), 2.5, 1e-14);
}

TEST(BoundaryFlows, DensityFollowsTheSolidsOfAllGroups) {
  Model model = two_pools::make({.suspended_solids_group_count = 2});
  const double clear = model.hydro.RHO(5, 1);
  model.waterbodies(1).equation_of_state = {DissolvedMatter::salinity, true};
  PerCellAndGroup& concentration = model.constituents.constituent_concentration;
  concentration(5, 1, ConstituentLayout::dissolved_solids_index) = -1;
  concentration(5, 1, model.layout.suspended_solids_index(1)) = 400;
  concentration(5, 1, model.layout.suspended_solids_index(2)) = 600;
  compute(model);
  EXPECT_EQ(model.constituents.derived_constituents(5, 1, derived::TISS), 1000.0);
  // The 400 + 600 g/m3 of solids raise the density by 0.00062 for each g/m3; the negative
  // dissolved solids must not take anything off that.
  EXPECT_NEAR(model.hydro.RHO(5, 1) - clear, 0.62, 1e-10);
}

TEST(BoundaryFlows, RainAndTheDistributedTributaryGoBySurfaceArea) {
  Model model = two_pools::make();
  model.geometry.cell_width(KT, 3) = 30;
  model.waterbodies(1).precipitation_on = true;
  model.branches(1).inputs.PR = 1e-6;
  model.branches(1).inputs.distributed_tributary_on = true;
  model.branches(1).inputs.QDTR = 10;
  compute(model);
  // Rain of 1e-6 m/s on 5000 m2 gives 0.005 m3/s. Segment 2 has 1000 m2 of them, hence 0.001 of
  // rain and 10 * 1000 / 5000 = 2 of the tributary; segment 3 has 3000 m2, hence 0.003 and 6.
  EXPECT_DOUBLE_EQ(model.branches(1).flows.branch_precipitation, 0.005);
  EXPECT_DOUBLE_EQ(model.hydro.cell_flow_source_sink(KT, 2), 2.001);
  EXPECT_DOUBLE_EQ(model.hydro.cell_flow_source_sink(KT, 3), 6.003);
}

TEST(BoundaryFlows, EvaporationByBothWindFunctions) {
  struct Case {
    const char* name;
    bool convective;
    double wind, air, dew_point;
    bool ice;
    double heat_flux;  ///< from water at 20 C, by hand [W/m2]
  };
  // The second factor of each product is the water's 20 deg C less the dew point, the third the
  // wind function: for "forced" 9.2 + 0.46 * 3^2 = 13.34. A dew point above the water gives 0, not
  // condensation. The convective formula evaporates even without wind when the air is colder than
  // the water.
  const Case cases[] = {
      {"forced", false, 3, 15, 10, false, 0.845 * 10 * (9.2 + 0.46 * 9)},
      {"dew", false, 3, 30, 25, false, 0},
      {"under ice", false, 3, 15, 10, true, 0},
      {"calm and stable", true, 0, 30, 10, false, 0},
      {"windy and stable", true, 5, 30, 10, false, 0.845 * 10 * 24.9489},
      {"calm under frosty air", true, 0, -5, -10, false, 0.455 * 30 * 10.8121},
  };
  for (const Case& c : cases) {
    Model model = two_pools::make();
    Waterbody& pool = model.waterbodies(1);
    pool.evaporation_on = true;
    pool.heat = {.evaporation_convective_formula = c.convective,
                 .wind_function_intercept = 9.2,
                 .wind_function_slope = 0.46,
                 .wind_function_exponent = 2};
    pool.meteorology = {.TAIR = c.air, .TDEW = c.dew_point};
    model.heat.T2(KT, 3) = 20;
    model.wind.segment_wind_speed(3) = c.wind;
    model.heat.segment_ice_cover(3) = c.ice;
    compute(model);
    const double flow = model.surface_flows.segment_evaporation(3);
    // Evaporating 1 m3 of water takes 2.45e9 J, and the segment has a surface of 1000 m2.
    EXPECT_NEAR(flow * 2.45e9 / 1000, c.heat_flux, 0.01) << c.name;
    EXPECT_EQ(model.hydro.cell_flow_source_sink(KT, 3), -flow) << c.name;
  }
}

}  // namespace
}  // namespace pelmaridon
