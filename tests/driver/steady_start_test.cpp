#include <gmock/gmock.h>

#include "fixtures/scenario.hpp"
#include "fixtures/whole_run.hpp"

namespace pelmaridon {
namespace {

/// A rectangle 10 m wide with n = 0.03 on a slope of 0.001, in which 10 m3/s flow 1.045 m deep.
/// The bathymetry starts it far too deep.
Scenario channel(const Series& inflow) {
  Scenario s(Basin{
      .segments = 8, .length = 200, .width = 10, .layers = 8, .layer_height = 0.4, .slope = 0.001});
  s.manning_friction(0.03);
  s.temperature(12);
  s.inflow(1, inflow, 12);
  s.model.options.initial_water_level_on = true;
  return s;
}

double depth(const Model& model, int I) {
  return model.surface.ELWS(I) - model.grid.layer_top_elevation(model.dimensions.layer_count, I);
}

TEST(SteadyStart, TheFlowOfTheStartDaySetsTheDepthAndARepeatedFirstStepKeepsIt) {
  Scenario s = channel(Series{{0, 55.0}, {0.5, 10.0}});
  s.downstream_head(1, 0.95, 12);
  s.time_step(3600);
  Simulation run(s.finish(), s.directory());
  const Model& model = run.model();
  for (const int I : model.branches(1).all_segments()) {
    EXPECT_GE(depth(model, I), 1.045);
    EXPECT_LE(depth(model, I), 1.056);
    const int KT = model.waterbodies(1).waterbody_surface_layer;
    EXPECT_NEAR(model.hydro.U(KT, I) * 10 * depth(model, I), 10, 1e-4);
  }
  EXPECT_THAT(s.files().read_lines("init_wl_u_check.dat").back(),
              testing::MatchesRegex("       9   1.0[45].   10.00   0.9..    1.0[56]    3.20"));

  run.step();
  ASSERT_GT(model.time.NV, 0);
  EXPECT_NEAR(depth(model, 5), 1.05, 0.02);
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

  const std::vector<std::string> rows = s.files().read_lines("init_wl_u_check.dat");
  std::vector<double> flows;
  for (std::size_t n = 1; n < rows.size(); ++n) flows.push_back(std::stod(rows[n].substr(16, 8)));
  EXPECT_THAT(flows, testing::ElementsAre(10, 10, 16, 16, 16, 14, 14, 14));
  for (const int I : {7, 8, 9}) EXPECT_NEAR(run.model().surface.ELWS(I), 2, 1e-9);
}

TEST(SteadyStart, WithoutFlowTheLevelIsKeptWithAWarning) {
  const Scenario s = channel(0);
  Simulation run(s.finish(), s.directory());
  EXPECT_NEAR(depth(run.model(), 5), 3.2, 1e-5);
  EXPECT_THAT(run.model().warnings.pending(),
              testing::Contains(testing::HasSubstr("through segment 5")));
}

}  // namespace
}  // namespace pelmaridon
