// The river and the estuary that come with the program do what their description says.

#include <cmath>

#include <gtest/gtest.h>

#include "fixtures/edited_case.hpp"
#include "fixtures/paths.hpp"
#include "fixtures/whole_run.hpp"
#include "setup/read_model_setup.hpp"

namespace pelmaridon {
namespace {

Model at_end_of(const std::string& example) {
  const EditedCase copy(example_path(example));
  Simulation run(read_model_setup(copy.directory()), copy.directory());
  while (!run.model().time.end_of_run) run.step();
  return run.model();
}

// A demand of 12 g/m3 decays at 0.5 a day in water that starts at 8 g/m3 and takes up its deficit
// at 1 a day. The water's age stands for the time of travel.
TEST(Examples, TheRiversOxygenFollowsStreeterAndPhelps) {
  const Model model = at_end_of("river");
  const PerCellAndGroup& C = model.constituents.constituent_concentration;
  const int KT = model.waterbodies(1).waterbody_surface_layer;
  const double saturation = 9.095;

  for (const int I : model.branches(1).all_segments()) {
    const double t = C(KT, I, model.layout.generic_index(1));
    const double deficit =
        12 * (std::exp(-0.5 * t) - std::exp(-t)) + (saturation - 8) * std::exp(-t);
    EXPECT_NEAR(C(KT, I, model.layout.dissolved_oxygen_index), saturation - deficit, 0.05)
        << "segment " << I;
  }
}

TEST(Examples, TheEstuarysSaltIntrudesAlongTheBed) {
  const Model model = at_end_of("estuary");
  const auto salt = [&](int K, int I) {
    return model.constituents.constituent_concentration(K, I,
                                                        ConstituentLayout::dissolved_solids_index);
  };
  const int KT = model.waterbodies(1).waterbody_surface_layer;
  const auto bed = [&](int I) { return model.grid.segment_bottom_layer(I); };

  EXPECT_LT(salt(bed(2), 2), 0.2);
  for (const int I : Range{15, 31}) EXPECT_GT(salt(bed(I), I), salt(KT, I) + 1) << "segment " << I;
  for_each_wet_cell(model, [&](int K, int I) { EXPECT_LT(salt(K, I), 32.1); });
}

}  // namespace
}  // namespace pelmaridon
