// What cold air does to a lake: it overturns it down to 4 C, and then freezes it.

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "fixtures/scenario.hpp"
#include "fixtures/whole_run.hpp"

namespace pelmaridon {
namespace {

/// What has passed the surface, the ice and the bed since the start [deg C m3].
double heat_exchanged(const Model& model) {
  const EnergyBalance& budget = model.branches(1).energies;
  return budget.branch_solar_energy + budget.branch_ice_energy + budget.branch_sediment_energy;
}

/// What the ice lacks against water at 0 C, in the units of the budget [deg C m3].
double latent_heat_of_ice(const Model& model) {
  double sum = 0;
  for (const LoopCursors at : each_branch(model)) {
    for (const int I : at.segments()) {
      sum +=
          model.heat.ICETH(I) * model.geometry.cell_width(at.KT, I) * model.grid.segment_length(I);
    }
  }
  return sum * ice_fusion_heat / water_heat_capacity;
}

// A loss of q [K m] from a gradient of G [K/m] mixes the water down to sqrt(2 q / G).
TEST(SurfaceCooling, ConvectionEatsIntoAStratificationAsDeepAsTheHeatLostAllows) {
  constexpr double height = 0.25;
  Scenario s(Basin{.segments = 2, .layers = 40, .layer_height = height});
  std::vector<double> profile;
  for (const int n : one_to(40)) profile.push_back(20 - (n - 0.5) * height);
  s.stratify(1, profile);
  s.weather({.air_temperature = 0, .dew_point = -5, .sun = 0, .heat_exchange = true});
  Simulation run(s.finish(), s.directory());
  run_until(run, 3);

  const Model& model = run.model();
  const double mixed_depth = std::sqrt(2 * -heat_exchanged(model) / (2 * 500 * 100));
  EXPECT_GT(mixed_depth, 5);
  for_each_wet_cell(model, [&](int K, int I) {
    const double depth = (K - 1.5) * height;
    EXPECT_NEAR(model.heat.T2(K, I), 20 - std::max(depth, mixed_depth), 0.1) << K;
  });
}

TEST(SurfaceCooling, ALakeFreezesOverWarmerWaterThawsAndKeepsItsHeatBudget) {
  for (const bool detailed : {false, true}) {
    SCOPED_TRACE(detailed);
    Scenario s(Basin{.segments = 2, .layers = 12, .layer_height = 0.5});
    s.widths([](int K, int /*I*/) { return 200 - 10 * K; });
    s.temperature(6);
    s.time_step(600);
    const Series air{{1, -15.0}, {30, 12.0}};
    s.weather({.air_temperature = air, .dew_point = air, .cloud = 5, .heat_exchange = true});
    Waterbody& lake = s.model.waterbodies(1);
    lake.heat.bottom_heat_exchange_coefficient = 0.3;
    lake.ice.waterbody_ice_computation = true;
    lake.ice.detailed_ice_on = detailed;
    Simulation run(s.finish(), s.directory());
    const Model& model = run.model();
    const double first_heat = stored_heat(model);

    run_until(run, 30);
    // Stefan's law gives 0.72 m for 29 days at -15 C; the air, the sun and the water take from it.
    EXPECT_GT(model.heat.ICETH(2), 0.2);
    EXPECT_LT(model.heat.ICETH(2), 0.72);
    EXPECT_LT(model.heat.T2(2, 2), 2);
    EXPECT_NEAR(model.heat.T2(13, 2), 4, 0.5);
    EXPECT_NEAR(stored_heat(model) - latent_heat_of_ice(model), first_heat + heat_exchanged(model),
                1e-11 * first_heat);

    run_until(run, 90);
    EXPECT_FALSE(model.heat.segment_ice_cover(2));
    EXPECT_GT(model.heat.T2(2, 2), 8);
    EXPECT_NEAR(stored_heat(model), first_heat + heat_exchanged(model), 1e-11 * first_heat);
  }
}

}  // namespace
}  // namespace pelmaridon
