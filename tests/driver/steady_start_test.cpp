/*
 * Checks the water levels that a run computes for steady flow before its first step, in place of
 * those of the bathymetry. Most cases share one sloping channel whose normal depth is known, and
 * add a weir, gate, lake or side channel that changes it. Constructing the Simulation does the
 * work and writes the check file, so levels and flows can be read without a step; one test goes on
 * to step from that state. Branches number their segments on with a gap of two, so the first
 * channel has segments 2 to 9 and the next branch starts at 12.
 */
#include <cmath>
#include <span>

#include <gmock/gmock.h>

#include "fixtures/scenario.hpp"
#include "fixtures/whole_run.hpp"
#include "model/plant_columns.hpp"

namespace pelmaridon {
namespace {

// Eight layers of 0.4 m give the 3.2 m at which the bathymetry fills it, and the bed falls 0.2 m
// from one segment to the next.
constexpr Basin reach{
    .segments = 8, .length = 200, .width = 10, .layers = 8, .layer_height = 0.4, .slope = 0.001};

/// A rectangle 10 m wide with n = 0.03 on a slope of 0.001, in which 10 m3/s flow 1.045 m deep.
/// The bathymetry starts it far too deep.
Scenario channel(const Series& inflow, const GroupCounts& groups = {}) {
  Scenario s(reach, groups);
  s.manning_friction(0.03);
  s.temperature(12);
  s.inflow(1, inflow, 12);
  s.model.options.initial_water_level_on = true;
  return s;
}

// The top of the last layer is the bed, so this is the depth above the local bed, not a level.
double depth(const Model& model, int I) {
  return model.surface.ELWS(I) - model.grid.layer_top_elevation(model.dimensions.layer_count, I);
}

/// The flow through each segment, as the check file prints it.
std::vector<double> checked_flows(const Scenario& s) {
  // The first row is a heading. Fields are 8 characters wide and the flow is the third, hence the
  // offset of 16.
  const std::vector<std::string> rows = s.files().read_lines("init_wl_u_check.dat");
  std::vector<double> flows;
  for (std::size_t n = 1; n < rows.size(); ++n) flows.push_back(std::stod(rows[n].substr(16, 8)));
  return flows;
}

TEST(SteadyStart, TheFlowOfTheStartDaySetsTheDepthAndARepeatedFirstStepKeepsIt) {
  // The run starts on day 1, when the inflow is 10; taking the first value of the series would
  // give the depth for 55.
  Scenario s = channel(Series{{0, 55.0}, {0.5, 10.0}});
  // The head is that of normal flow half a segment beyond segment 9: 1.05 m less 100 m x 0.001.
  s.downstream_head(1, 0.95, 12);
  s.time_step(3600);
  Simulation run(s.finish(), s.directory());
  const Model& model = run.model();
  for (const int I : model.branches(1).all_segments()) {
    EXPECT_GE(depth(model, I), 1.045);
    EXPECT_LE(depth(model, I), 1.056);
    const int KT = model.waterbodies(1).waterbody_surface_layer;
    // The surface velocity times the whole section gives the whole flow, so the velocity must be
    // the same at every depth.
    EXPECT_NEAR(model.hydro.U(KT, I) * 10 * depth(model, I), 10, 1e-4);
  }
  EXPECT_THAT(s.files().read_lines("init_wl_u_check.dat").back(),
              testing::MatchesRegex("       9   1.0[45].   10.00   0.9..    1.0[56]    3.20"));

  // An hour is far too long for segments of 200 m, so the step is rejected and repeated; the retry
  // has to begin from the steady state, not from the bathymetry.
  run.step();
  ASSERT_GT(model.time.NV, 0);
  EXPECT_NEAR(depth(model, 5), 1.05, 0.02);
  // Water and inflow are both at 12 deg C, so any other temperature would betray volume and heat
  // out of balance.
  for_each_wet_cell(model, [&](int K, int I) { EXPECT_NEAR(model.heat.T2(K, I), 12, 1e-6); });
}

// 14 m3/s over Q = 14 h^1.5 stand 1 m above the crest, and the pool reaches up the channel.
TEST(SteadyStart, FlowsAddUpAlongTheRiverAndBackUpBehindItsWeir) {
  Scenario s = channel(10);
  s.tributary(4, 6);
  s.withdrawal(7, 2, 0.6);
  Spillway& weir = s.spillway(9, 0);
  weir.lateral = false;
  weir.spillway_crest_elevation = 1;
  weir.free = {14, 1.5};
  Simulation run(s.finish(), s.directory());

  // Segments 2 to 9 in order: 6 joins at segment 4 and 2 leaves at segment 7.
  EXPECT_THAT(checked_flows(s), testing::ElementsAre(10, 10, 16, 16, 16, 14, 14, 14));
  for (const int I : {7, 8, 9}) EXPECT_NEAR(run.model().surface.ELWS(I), 2, 1e-9);
}

// 10 m3/s through Q = 10 B sqrt(h) stand 1 / B^2 over the sill; a sinking sill has no B.
TEST(SteadyStart, AGateThatIsOpenHoldsTheLevelAtWhichItPassesTheFlow) {
  struct Case {
    GateControl control;
    double setting;
    double level;
  };
  using enum GateControl;
  constexpr double normal_level = 1.05;
  // An opening of 0.8 needs 1 / 0.64 = 1.5625 m over the sill at 0.5, a level of 2.0625. A closed
  // gate, or one set by its flow, fixes no level, so the normal depth stays.
  for (const auto [control, setting, level] :
       {Case{opening_b, 0.8, 0.5 + 1 / 0.64}, Case{sill_elevation, 0.5, 0.5 + 1},
        Case{opening_b, 0, normal_level}, Case{flow, 10, normal_level}}) {
    Scenario s = channel(10);
    Gate& gate = s.gate(9, 0, setting);
    gate.gate_control = control;
    gate.gate_sill_elevation = 0.5;
    gate.free_orifice = {10, 0.5, 1};
    Simulation run(s.finish(), s.directory());
    EXPECT_NEAR(run.model().surface.ELWS(9), level, 0.006) << "setting " << setting;
  }
}

// Chezy: 10 m3/s flow 1.058 m deep at C = 32, since 10 h x 32 sqrt(0.001 x 10 h / (10 + 2 h)) = 10.
TEST(SteadyStart, TakesChezysLawAndFillsNewCellsWithTheConstituents) {
  Scenario s = channel(10);
  s.chezy_friction(32);
  s.simulate(ConstituentLayout::dissolved_solids_index, 50);
  Simulation run(s.finish(), s.directory());
  const Model& model = run.model();
  EXPECT_NEAR(depth(model, 5), 1.063, 0.005);
  // No step has mixed anything yet, so the match must be exact.
  EXPECT_EQ(largest_departure(model, model.constituents.constituent_concentration.slice(1), 50), 0);
}

TEST(SteadyStart, ThePlantBudgetOpensWithWhatStandsAtTheNewLevel) {
  Scenario s = channel(10, {.macrophytes = 1});
  s.simulate(ConstituentLayout::dissolved_solids_index);
  s.model.waterbodies(1).macrophytes(1) = {.macrophyte_group_on = true,
                                           .macrophyte_initial_concentration = 5};
  Simulation run(s.finish(), s.directory());
  const Model& model = run.model();

  // The cursors are taken after the start, so the sum runs from the new surface layer. A budget
  // opened at the old depth of 3.2 m would count plants in water that is gone.
  const LoopCursors at = cursors_of_branch(model, 1);
  double standing = 0;
  for (const int I : at.segments()) standing += plant_mass(model, at.KT, I, 1);
  // With no plants at all, the comparison below would hold for nothing.
  ASSERT_GT(standing, 0);
  EXPECT_DOUBLE_EQ(model.branches(1).masses.MACMBRT(1), standing);
}

TEST(SteadyStart, ARiverGathersWhatOtherBranchesAndTheirStructuresDeliver) {
  const Basin pool{.segments = 1, .level = 9};
  Scenario s({pool, pool, pool, pool,  // segments 2, 5, 8 and 11
              Basin{.segments = 6, .width = 10, .layers = 8, .layer_height = 0.4, .slope = 0.001}});
  s.manning_friction(0.03);
  s.model.options.initial_water_level_on = true;
  s.outflow(1, 1, 5);
  s.release_into(1, 5);
  s.inflow(2, 2);
  s.discharge_into(2, 15);
  s.inflow(3, 4);
  s.spillway(8, 16);
  s.inflow(4, 8);
  s.gate(11, 17, 0.5);
  s.gate(11, 18, 0);
  s.gate(11, 19, 3).gate_control = GateControl::flow;
  // Spread over six equal segments, this adds 0.1 m3/s to each.
  s.distributed_tributary(5, 0.6);
  const Simulation run(s.finish(), s.directory());

  const std::vector<double> flows = checked_flows(s);
  // The river gains 1 + 0.1 at its head, then 2, 4 and 8 from the other pools with 0.1 each time.
  // The closed gate adds nothing beyond the 0.1, and the gate set by flow adds 3, which makes
  // 18.6.
  EXPECT_THAT(std::span(flows).last(6), testing::ElementsAre(1.1, 3.2, 7.3, 15.4, 15.5, 18.6));
}

TEST(SteadyStart, ARiverStandsNoLowerThanTheLakeThatItEntersOrSpillsInto) {
  for (const bool over_a_weir : {false, true}) {
    Scenario s({reach, Basin{.segments = 2, .layers = 4, .level = 2.5}});
    s.manning_friction(0.03);
    s.inflow(1, 10);
    s.model.options.initial_water_level_on = true;
    if (over_a_weir) {
      Spillway& weir = s.spillway(9, 12);
      weir.spillway_crest_elevation = 1;
      // The weir alone would hold the river at 1 + 1 = 2 m, so the lake at 2.5 m must govern.
      weir.free = weir.submerged = {10, 1.5};
    } else {
      s.discharge_into(1, 12);
    }
    Simulation run(s.finish(), s.directory());
    // Even at segment 3, with its bed 1.2 m above that of segment 9, normal flow would stand at
    // about 2.25 m, below the lake.
    for (const int I : {3, 9, 12}) EXPECT_NEAR(run.model().surface.ELWS(I), 2.5, 1e-9) << I;
  }
}

TEST(SteadyStart, ASideChannelFallsEvenlyBetweenItsTwoHeads) {
  Basin side = reach;
  side.segments = 4;  // 12 to 15
  side.same_waterbody = true;
  Scenario s({reach, side});
  s.manning_friction(0.03);
  s.inflow(1, 10);
  s.model.branches(2).upstream.head_segment = 3;
  s.discharge_into(2, 8);
  s.model.options.initial_water_level_on = true;
  Simulation run(s.finish(), s.directory());

  const PerSegment& ELWS = run.model().surface.ELWS;
  for (const int I : Range{12, 15}) {
    // The heads act at the ends of the branch and levels belong to segment centres, so segment 12
    // lies 1/8 of the way down and segment 15 lies 7/8.
    EXPECT_NEAR(ELWS(I), std::lerp(ELWS(3), ELWS(8), (I - 11.5) / 4), 1e-9) << "segment " << I;
  }
}

// The levels of the bathymetry are then only placeholders, so one above the grid is no mistake.
TEST(SteadyStart, LevelsThatItReplacesAreNotDoubted) {
  for (const bool steady : {true, false}) {
    Basin river = reach;
    river.level = 10.5;
    Scenario s(river);
    s.manning_friction(0.03);
    s.inflow(1, 10);
    s.model.options.initial_water_level_on = steady;
    Simulation run(s.finish(), s.directory());
    // The run without the steady start shows that this level does draw a warning when it is used.
    EXPECT_EQ(run.model().warnings.input.count(), steady ? 0 : 1) << steady;
  }
}

TEST(SteadyStart, WhereNoDepthIsFoundTheLevelIsKeptWithAWarning) {
  // No flow, one whose depth cannot be narrowed down, and one whose depth cannot be bracketed.
  for (const double flow : {0.0, 1e13, 1e30}) {
    const Scenario s = channel(flow);
    Simulation run(s.finish(), s.directory());
    // The bathymetry's full depth must survive a failed search, with no half-found level left
    // behind.
    EXPECT_NEAR(depth(run.model(), 5), 3.2, 1e-5) << flow;
    EXPECT_THAT(run.model().warnings.pending(),
                testing::Contains(testing::HasSubstr("through segment 5")));
  }
}

}  // namespace
}  // namespace pelmaridon
