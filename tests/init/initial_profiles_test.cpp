/*
 * Starts a small model whose initial values come from two profile files, and checks which block
 * ends up in which quantity, layer and segment. The fixture sets up the scenario and writes the
 * file of vertical profiles. Each test writes the longitudinal one before it calls `started`, and
 * may replace the other.
 */
#include <gmock/gmock.h>

#include "fixtures/error_message.hpp"
#include "fixtures/scenario.hpp"
#include "init/init_model_state.hpp"

namespace pelmaridon {
namespace {

using Source = InitialValue::Source;

/// Two segments with layers of 2 m: segment 2 holds layers 2 and 3, segment 3 also layer 4.
class InitialProfiles : public testing::Test {
 protected:
  InitialProfiles() {
    s.widths([](int K, int I) { return K <= I + 1 ? 100.0 : 0.0; });
    s.simulate({{tracer, 0}, {oxygen, 0}});
    Waterbody& lake = s.model.waterbodies(1);
    lake.files.vertical_profile_file_name = "vertical.npt";
    lake.files.longitudinal_profile_file_name = "along.npt";
    lake.initial.initial_temperature.source = Source::longitudinal_profile;
    // A vertical profile has one block that serves both segments, whereas a longitudinal one has a
    // block for each segment.
    lake.initial.initial_constituent_concentration(tracer).source = Source::vertical_profile;
    lake.initial.initial_constituent_concentration(oxygen).source = Source::longitudinal_profile;
    lake.initial.initial_sediment.source = Source::vertical_profile;
    lake.sediment.sediment_on = true;
    lake.sediment.initial_sediment_factor = 3;
    s.files().write("vertical.npt",
                    "Title\n"
                    "\n\ntracer        1.      2.      3.\n"
                    "\n\nsediment     10.     20.     30.\n");
  }

  Model started() const {
    Model model = s.finish();
    init_model_state(model, s.directory());
    return model;
  }

  // `s` has to be declared before the two indices, since they are read from its layout.
  Scenario s{Basin{.segments = 2, .layers = 3, .layer_height = 2}, {.generic = 1}};
  const int tracer = s.model.layout.generic_index(1);
  const int oxygen = s.model.layout.dissolved_oxygen_index;
};

/// The temperature and the oxygen of segments 2 and 3, a block for each.
constexpr const char* two_profiles_a_segment =
    "Title\n"
    "\n\nT 2          20.     19.\n"
    "\n\nT 3          18.     17.     16.\n"
    "\n\nDO 2          9.      8.\n"
    "\n\nDO 3          7.      6.      5.\n";

TEST_F(InitialProfiles, EachBlockGoesToItsQuantityAndSegment) {
  s.files().write("along.npt", two_profiles_a_segment);
  const Model model = started();
  const ConstituentState& state = model.constituents;

  EXPECT_EQ(model.heat.T2(3, 2), 19);
  EXPECT_EQ(model.heat.T2(4, 3), 16);
  EXPECT_EQ(state.start_concentration(3, 2, tracer), 2);
  // The block has a third value, 3, but segment 2 ends at layer 3, so layer 4 gets nothing.
  EXPECT_EQ(state.constituent_concentration(4, 2, tracer), 0) << "under the bed";
  EXPECT_EQ(state.start_concentration(2, 3, oxygen), 7);
  // 30 g/m2 in a layer of 2 m is 15 g/m3, and the factor of 3 makes it 45.
  EXPECT_DOUBLE_EQ(model.sediment.SED(4, 3), 30.0 / 2 * 3);
  EXPECT_DOUBLE_EQ(model.sediment.SEDP(4, 3), 0.005 * 45);
  // The concentrations of the five cells, 1 + 2 in segment 2 and 1 + 2 + 3 in segment 3, add up to
  // 9; times 500 * 100 * 2 that is 900000.
  EXPECT_DOUBLE_EQ(model.branches(1).masses.CMBRT(tracer), (1 + 2 + 1 + 2 + 3) * 500 * 100 * 2.0);
}

/// The sediment of a profile is held to the range of the uniform value of the control file: one
/// in mg/m2 is told with its block, and one in g/m2 is not.
TEST_F(InitialProfiles, ASedimentProfileBeyondTheRangeOfItsFieldIsWarnedOf) {
  s.files().write("along.npt", two_profiles_a_segment);
  EXPECT_EQ(started().warnings.input.count(), 0);
  s.files().write("vertical.npt",
                  "Title\n"
                  "\n\ntracer        1.      2.      3.\n"
                  "\n\nsediment 200000. 300000. 400000.\n");
  const Model model = started();
  ASSERT_EQ(model.warnings.input.count(), 1);
  EXPECT_THAT(
      model.warnings.input.all().front().line(),
      testing::AllOf(testing::HasSubstr("vertical.npt, line 7"),
                     testing::HasSubstr(
                         "the initial sediment is below 0 or above 100000 g/m2 in 3 of the 3")));
}

TEST_F(InitialProfiles, AFileThatEndsEarlyNamesTheBlockThatIsMissing) {
  // The file stops where the temperature of segment 3 is due, so the error is about that block and
  // not about the oxygen, which is missing as well.
  s.files().write("along.npt", "Title\n\n\nT 2          20.     19.\n");
  EXPECT_THAT(error_message([&] { started(); }),
              testing::AllOf(testing::HasSubstr("along.npt"),
                             testing::HasSubstr("initial temperature of segment 3")));
}

}  // namespace
}  // namespace pelmaridon
