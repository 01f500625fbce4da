// Cold and warm water stand side by side in a closed channel, and the wall between them is removed.

#include <cmath>

#include <gtest/gtest.h>

#include "fixtures/scenario.hpp"
#include "fixtures/whole_run.hpp"

namespace pelmaridon {
namespace {

constexpr Basin channel{.segments = 80, .length = 25, .layers = 20, .layer_height = 0.5};
constexpr double depth = 10;
constexpr double cold = 10;
constexpr double warm = 20;
constexpr double density_difference = 999.702 - 998.206;  ///< of the two, from the tables [kg/m3]
constexpr int bed = channel.layers + 1;

Model release(double seconds) {
  Scenario s(channel);
  s.time_step(5);
  Simulation run(s.finish(), s.directory());
  Model& model = run.model();
  for_each_wet_cell(model, [&](int K, int I) {
    const bool upstream_half = I <= 1 + channel.segments / 2;
    model.heat.T1(K, I) = model.heat.T2(K, I) = upstream_half ? cold : warm;
  });
  run_until(run, 1 + seconds / seconds_per_day);
  return model;
}

/// The length of the channel in which a layer is nearer to the cold water than to the warm [m].
double cold_length(const Model& model, int K) {
  double length = 0;
  for (const int I : model.branches(1).all_segments()) {
    if (model.heat.T2(K, I) < 0.5 * (cold + warm)) length += channel.length;
  }
  return length;
}

// Without losses the fronts run at half of sqrt(g' H) (Benjamin 1968). Mixing holds them back, in
// flumes by a tenth and on a grid by somewhat more.
TEST(LockExchange, TheFrontsRunAtNearlyHalfTheInternalWaveSpeed) {
  constexpr double seconds = 3000;
  const Model model = release(seconds);
  const double reach = std::sqrt(9.81 * density_difference / 1000 * depth) * seconds;
  const double half = 0.5 * channel.segments * channel.length;
  for (const double travelled : {cold_length(model, bed) - half, half - cold_length(model, 2)}) {
    EXPECT_GT(travelled / reach, 0.38);
    EXPECT_LT(travelled / reach, 0.5);
  }
}

}  // namespace
}  // namespace pelmaridon
