// A year of the example reservoir: two branches, ice, a flood that spills, segments that fall dry;
// and the same year with oxygen, nutrients and algae.

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "fixtures/edited_case.hpp"
#include "fixtures/paths.hpp"
#include "fixtures/scratch_directory.hpp"
#include "fixtures/whole_run.hpp"
#include "model/dimensions.hpp"
#include "model/quality_state.hpp"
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

/// The ice at the dam through the winter, every quarter of a day, with the run's longest steps.
std::vector<double> ice_at_dam(const std::string& longest_step) {
  const EditedCase copy(example_path("reservoir"), {{"max_time_steps", longest_step, 1, 1},
                                                    {"max_time_steps", longest_step, 1, 2},
                                                    {"max_time_steps", longest_step, 1, 3}});
  Simulation run(read_model_setup(copy.directory()), copy.directory());
  Model& model = run.model();
  const int dam = model.branches(1).branch_downstream_segment;
  std::vector<double> thickness;
  for (double day = 1; day <= 130; day += 0.25) {
    run_until(run, day);
    thickness.push_back(model.heat.ICETH(dam));
    if (day == 60 || day == 130) {
      // The books hold the latent heat of the ice with the heat of the water.
      update_balance_totals(model);
      const WaterbodyBalance& balance = model.waterbodies(1).balance;
      EXPECT_NEAR(balance.ESR, balance.ETR, 1e-11 * std::abs(balance.ESR)) << "day " << day;
    }
  }
  return thickness;
}

/// The first quarter of a day from which the dam stays open.
double thaw_day(const std::vector<double>& thickness) {
  const auto last_ice =
      std::find_if(thickness.rbegin(), thickness.rend(), [](double h) { return h > 0; });
  return 1 + 0.25 * static_cast<double>(thickness.rend() - last_ice);
}

// Ice melts at the rate of the heat that reaches it, so four times as many steps melt it no faster.
TEST(ReservoirYear, ItsIceThawsOnTheSameDayWithStepsOfAMinuteAndOfFour) {
  const std::vector<double> long_steps = ice_at_dam("240.0");
  const std::vector<double> short_steps = ice_at_dam("60.0");
  const double thaw = thaw_day(long_steps);
  EXPECT_GT(thaw, 95);
  EXPECT_LT(thaw, 125);
  EXPECT_NEAR(thaw_day(short_steps), thaw, 1);
  for (std::size_t n = 0; n < long_steps.size(); ++n) {
    EXPECT_NEAR(short_steps[n], long_steps[n], 0.03) << "day " << 1 + 0.25 * static_cast<double>(n);
  }
}

// Photosynthesis supersaturates the surface in the spring bloom and strips it of phosphate; under
// the summer stratification the bed's oxygen demand empties the hypolimnion, whose bed then gives
// off ammonium; the autumn overturn brings oxygen from the surface down to the bed again.
TEST(ReservoirYear, ItsHypolimnionLosesItsOxygenUntilTheOverturn) {
  const ScratchDirectory scratch;
  scratch.copy_case(example_path("reservoir-water-quality"));
  Simulation run(read_model_setup(scratch.directory()), scratch.directory());
  const Model& model = run.model();
  const int I = model.branches(1).branch_downstream_segment;
  const int KB = model.grid.segment_bottom_layer(I);
  const auto surface = [&](int JC) {
    return model.constituents.constituent_concentration(
        model.waterbodies(1).waterbody_surface_layer, I, JC);
  };
  const auto bed = [&](int JC) { return model.constituents.constituent_concentration(KB, I, JC); };
  const ConstituentLayout& layout = model.layout;

  run_until(run, 134);
  EXPECT_GT(model.constituents.derived_constituents(model.waterbodies(1).waterbody_surface_layer, I,
                                                    derived::do_percent_saturation),
            110);
  EXPECT_LT(surface(layout.phosphate_index), 0.5 * bed(layout.phosphate_index));

  run_until(run, 285);
  EXPECT_GT(stratification(model), 5);
  EXPECT_LT(bed(layout.dissolved_oxygen_index), 0.5);
  EXPECT_GT(surface(layout.dissolved_oxygen_index), 7);
  EXPECT_GT(bed(layout.ammonium_index), 3 * surface(layout.ammonium_index));

  run_until(run, 330);
  EXPECT_NEAR(stratification(model), 0, 0.5);
  EXPECT_GT(bed(layout.dissolved_oxygen_index), 10);
}

}  // namespace
}  // namespace pelmaridon
