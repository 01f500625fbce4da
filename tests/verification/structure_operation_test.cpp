// Gates, pipes and pumps that follow their series move as much water as the closed forms say.

#include <cmath>

#include <gtest/gtest.h>

#include "fixtures/scenario.hpp"
#include "fixtures/whole_run.hpp"

namespace pelmaridon {
namespace {

constexpr double pool_area = 1e6;  ///< [m2]

Basin pool(double level) {
  return {.segments = 2, .length = 500, .width = 1000, .layers = 11, .level = level};
}

/// The mean of a pool that is the first branch [m].
double pool_level(const Model& model) {
  return (model.surface.ELWS(2) + model.surface.ELWS(3)) / 2;
}

// A dh/dt = -a B sqrt(h), so sqrt(h) falls by a / 2A times the integral of the opening B.
TEST(StructureOperation, APoolDrainsUnderAGateThatOpensAndCloses) {
  constexpr double a = 20;
  for (const bool interpolated : {true, false}) {
    Scenario s(pool(9));
    Gate& gate = s.gate(3, 0, {{1, 0}, {1.25, 0.8}, {2, 0}});
    gate.gate_interpolate = interpolated;
    gate.gate_sill_elevation = 5;
    gate.free_orifice = {a, 0.5, 1};
    Simulation run(s.finish(), s.directory());
    run_until(run, 2.5);

    const double opened = 0.8 * (interpolated ? 0.5 : 0.75) * seconds_per_day;
    const double root = std::sqrt(4.0) - a / (2 * pool_area) * opened;
    EXPECT_NEAR(pool_level(run.model()), 5 + root * root, 1e-3) << "interpolated " << interpolated;
  }
}

// With Q = a h over a sill that sinks at the speed r, h = r T (1 - exp(-t / T)), where T = A / a.
TEST(StructureOperation, APoolFollowsASinkingSill) {
  constexpr double a = 50;
  Scenario s(pool(9));
  Gate& gate = s.gate(3, 0, {{1, 9}, {2, 7}});
  gate.gate_control = GateControl::sill_elevation;
  gate.gate_interpolate = true;
  gate.free_orifice = {a, 1, 0};
  Simulation run(s.finish(), s.directory());
  run_until(run, 2);

  const double T = pool_area / a / seconds_per_day;
  EXPECT_NEAR(pool_level(run.model()), 7 + 2 * T * (1 - std::exp(-1 / T)), 2e-3);
}

// A full pipe carries 1.587 m3/s under 1 m of head, and Q goes with the root of the head h. Between
// two pools, sqrt(h) then falls by 1.587 / A times the integral of the factor.
TEST(StructureOperation, OnlyADynamicPipeFollowsItsFactor) {
  for (const bool dynamic : {true, false}) {
    Scenario s({pool(9), pool(8)});
    for (const int n : {1, 2}) {
      Pipe& pipe = s.pipe(3, s.last_segment(2));
      pipe.pipe_upstream_invert = pipe.pipe_downstream_invert = 4;
      pipe.pipe_diameter = n == 1 ? 0 : 1;
      pipe.pipe_length = 100;
      pipe.pipe_manning_n = 0.013;
      pipe.pipe_dynamic_on = n == 1 || dynamic;
    }
    s.files().write("dynpipe.npt", series_file({9, {{1, 1}, {1.5, 0}, {1.75, 0.4}}}));
    Simulation run(s.finish(), s.directory());
    run_until(run, 2);

    const double open_time = (dynamic ? 0.5 + 0.25 * 0.4 : 1.0) * seconds_per_day;
    const double root = 1 - 1.587 / pool_area * open_time;
    const double fall = (1 - root * root) / 2;
    EXPECT_NEAR(9 - pool_level(run.model()), fall, 0.002 * fall) << "dynamic " << dynamic;
  }
}

TEST(StructureOperation, APumpTakesItsIntakeLevelsAndFlowFromItsSeries) {
  Scenario s(pool(9));
  constexpr double mid_depth_temperature = 16;
  s.stratify(1, {24, 22, 20, 18, mid_depth_temperature, 14, 12, 10, 8});
  s.chezy_friction(60);
  s.pump(3, 0).pump_dynamic_on = true;
  s.files().write("dynpump1.npt", series_file({{{1, 0.5}, {1.5, 7.5}},
                                               {{1, 8.95}, {1.75, 8.85}},
                                               {{1, 8.9}, {1.5, 8.0}},
                                               {{1, 4}, {1.5, 2}}}));
  Simulation run(s.finish(), s.directory());
  const Model& model = run.model();
  const auto released = [&] { return model.withdrawals(1).release.temperature; };

  run_until(run, 1.25);
  EXPECT_NEAR(pool_level(model), 9 - 4 * 0.25 * seconds_per_day / pool_area, 1e-3);
  EXPECT_LT(released(), mid_depth_temperature);

  // It has stopped at its lower level, and a yet lower one does not start it again.
  run_until(run, 1.7);
  EXPECT_NEAR(pool_level(model), 8.9, 1e-3);
  EXPECT_EQ(released(), missing_value);

  run_until(run, 2);
  EXPECT_NEAR(pool_level(model), 8.9 - 2 * 0.25 * seconds_per_day / pool_area, 1e-3);
  EXPECT_GT(released(), mid_depth_temperature);
}

}  // namespace
}  // namespace pelmaridon
