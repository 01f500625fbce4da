// A year of the example reservoir: two branches, ice, a flood that spills, segments that fall dry.

#include <gtest/gtest.h>

#include "fixtures/paths.hpp"
#include "fixtures/scratch_directory.hpp"
#include "fixtures/whole_run.hpp"
#include "output/balances.hpp"
#include "setup/read_model_setup.hpp"

namespace pelmaridon {
namespace {

/// How much warmer the surface is than the bed at the dam [deg C].
double stratification(const Model& model) {
  const int I = model.branches(1).branch_downstream_segment;
  return model.heat.T2(model.waterbodies(1).waterbody_surface_layer, I) -
         model.heat.T2(model.grid.segment_bottom_layer(I), I);
}

TEST(ReservoirYear, ItStratifiesTurnsOverAndKeepsItsVolume) {
  const ScratchDirectory scratch;
  scratch.copy_case(example_path("reservoir"));
  Simulation run(read_model_setup(scratch.directory()), scratch.directory());
  Model& model = run.model();

  run_until(run, 45);
  EXPECT_TRUE(model.heat.segment_ice_cover(model.branches(1).branch_downstream_segment));
  run_until(run, 210);
  EXPECT_GT(stratification(model), 5);
  run_until(run, 320);
  EXPECT_NEAR(stratification(model), 0, 0.5);
  run_until(run, model.time.end_day);

  update_balance_totals(model);
  const WaterbodyBalance& balance = model.waterbodies(1).balance;
  EXPECT_NEAR(balance.VOLSR, balance.VOLTR, 1e-8 * model.branches(1).volumes.VOLIN);
}

}  // namespace
}  // namespace pelmaridon
