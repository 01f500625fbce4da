// The options of the momentum balance that the closed forms of tests/verification do not reach.

#include <cmath>
#include <tuple>

#include <gtest/gtest.h>

#include "boundary/junctions/junction_mapping.hpp"
#include "driver/hydrodynamics/boundary_cells.hpp"
#include "driver/hydrodynamics/surface_wind.hpp"
#include "fixtures/scenario.hpp"
#include "fixtures/whole_run.hpp"

namespace pelmaridon {
namespace {

Model after_steps(const Scenario& s, int steps) {
  Simulation run(s.finish(), s.directory());
  run_steps(run, steps);
  return run.model();
}

TEST(Hydrodynamics, EachBandOfTheWindDragBeginsAtItsThreshold) {
  for (const auto& [speed, drag] : {std::pair{0.0, 0.01},
                                    {0.499, 0.01},
                                    {0.5, 0.009764},
                                    {3.999, 0.000894},
                                    {4.0, 0.001},
                                    {14.999, 0.001936},
                                    {15.0, 0.0026}}) {
    EXPECT_NEAR(surface_drag(speed), drag, 1e-6) << speed << " m/s";
  }
}

TEST(Hydrodynamics, TheWindGainsOverItsFetchAndLeavesIceAlone) {
  Scenario s(Basin{.segments = 4, .length = 1000});
  s.weather({.wind_speed = 5, .wind_direction = 3});  // against the segments
  Waterbody& waterbody = s.model.waterbodies(1);
  waterbody.wind_measurement_height = 1;  // ln(10 / 0.001) / ln(1 / 0.001) = 4 / 3
  waterbody.fetch_wind_correction_on = true;
  Simulation run(s.finish(), s.directory());
  run.model().heat.segment_ice_cover(3) = true;
  run.step();

  const SurfaceWindField& wind = run.model().wind;
  EXPECT_EQ(wind.segment_fetch(2), 4000);
  EXPECT_EQ(wind.segment_fetch(5), 1000);
  const double speed = 5 * 4.0 / 3 * 1.22332;  // x = 0.8 ln 2000 - 1.0718 = 5.0089
  const double stress = 1.25e-3 * 0.0005 * std::pow(speed, 2.5);
  EXPECT_NEAR(wind.wind_speed_10m(2), speed, 1e-4);
  EXPECT_NEAR(wind.longitudinal_wind_stress(2) / stress, std::cos(3.0), 1e-4);
  EXPECT_NEAR(wind.surface_wind_stress(2) / stress, std::sin(3.0), 1e-4);
  EXPECT_EQ(wind.longitudinal_wind_stress(3), 0);
}

// A single layer rubs on its bed and walls, but its radius leaves the bed out: half the width.
TEST(Hydrodynamics, ManningFrictionInASingleLayerBalancesGravity) {
  constexpr double n = 0.04;
  constexpr double slope = 5e-4;
  constexpr double depth = 1.5;
  constexpr double width = 16;
  const double speed =
      std::sqrt(slope * width * depth / (width + 2 * depth) * std::cbrt(width / 2)) / n;
  Scenario s(Basin{.length = 250,
                   .layers = 2,
                   .layer_height = 1.6,
                   .level = depth,
                   .bottom = -1.6,
                   .slope = slope});
  // Off the floor of the grid, under which a boundary segment has no width.
  s.widths([&](int K, int /*I*/) { return K == 2 ? width : 0.0; });
  s.manning_friction(n);
  s.inflow(1, speed * width * depth);
  s.downstream_head(1, depth - 125 * slope);
  s.time_step(20);

  const Model model = after_steps(s, 2000);
  EXPECT_NEAR(model.surface.H2(2, 2), depth, 0.0005);
  EXPECT_NEAR(model.hydro.U(2, 2), speed, 0.0005);
}

TEST(Hydrodynamics, ExplicitAndImplicitViscosityGiveTheSameSteadyProfile) {
  Scenario s(Basin{.length = 250, .width = 50, .layers = 5, .level = 4.9, .slope = 1e-4});
  s.chezy_friction(40);
  s.inflow(1, 200);
  s.downstream_head(1, 4.9);
  s.time_step(5);
  TurbulenceSettings& turbulence = s.model.waterbodies(1).turbulence;
  turbulence.eddy_viscosity_formula = EddyViscosityFormula::parab;
  const Model implicitly = after_steps(s, 6000);
  turbulence.implicit_vertical_viscosity_on = false;
  const Model explicitly = after_steps(s, 6000);

  const PerCell& U = implicitly.hydro.U;
  const double shear = U(3, 9) - U(6, 9);
  EXPECT_GT(shear, 0.1);
  for (const int K : Range{2, 6}) EXPECT_NEAR(explicitly.hydro.U(K, 9), U(K, 9), 0.02 * shear);
}

TEST(Hydrodynamics, AllOfTheFlowPassesUnderACurtain) {
  Scenario s(Basin{.segments = 6, .layers = 6});
  s.model.grid.blocked_cells.push_back({4, 2, 4});
  s.model.dimensions.blocked_cell_count = 1;
  s.chezy_friction(40);
  s.inflow(1, 30);
  s.outflow(1, 30, 5);

  const Model model = after_steps(s, 3000);
  double flow = 0;
  for (const int K : Range{2, 4}) EXPECT_EQ(model.hydro.U(K, 4), 0);
  for (const int K : Range{5, 7}) flow += model.hydro.U(K, 4) * 100;
  EXPECT_NEAR(flow, 30, 1e-3);
  EXPECT_LT(largest_departure(model, model.heat.T2, 4), 1e-8);
}

TEST(Hydrodynamics, ABranchInflowBelowZeroTakesNoWaterOut) {
  const auto level_after = [](double inflow) {
    Scenario s(Basin{.segments = 4, .layers = 6});
    s.chezy_friction(40);
    s.inflow(1, inflow, 20);
    s.outflow(1, 2, 5);
    const Model model = after_steps(s, 200);
    EXPECT_EQ(model.branches(1).flows.QIN, 0);
    return model.surface.ELWS(3);
  };
  // The outlet draws the surface down from the top of the grid, 6 m.
  const double without_inflow = level_after(0);
  EXPECT_LT(without_inflow, 6 - 1e-3);
  EXPECT_EQ(level_after(-5), without_inflow);
}

// What structures release into the head of a branch is 10 m3/s at 20 deg C, and its own files give
// 4 deg C. A record below 0 lessens that water, which keeps its temperature: weighed against the
// net flow, 9.9 m3/s less would give (200 - 39.6) / 0.1 = 1604 deg C.
TEST(Hydrodynamics, ABranchInflowBelowZeroLessensWhatStructuresBringIn) {
  for (const auto& [own, flow, temperature] :
       {std::tuple{-9.9, 0.1, 20.0}, {-12.0, 0.0, 4.0}, {10.0, 20.0, 12.0}}) {
    SCOPED_TRACE(own);
    Scenario s(Basin{.segments = 4, .layers = 6});
    s.inflow(1, own, 4);
    Simulation run(s.finish(), s.directory());
    run.step();
    Model& model = run.model();
    Branch& branch = model.branches(1);
    branch.inputs.inflow_specified.flow = own;
    branch.flows.joined_inflow.flow = 10;
    branch.flows.joined_inflow.temperature = 20;
    JunctionMapping junctions(model);
    prepare_branch_boundaries(model, cursors_of_branch(model, 1), junctions);
    EXPECT_NEAR(branch.flows.QIN, flow, 1e-12);
    EXPECT_DOUBLE_EQ(branch.flows.TIN, temperature);
  }
}

}  // namespace
}  // namespace pelmaridon
