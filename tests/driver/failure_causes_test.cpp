#include "driver/failure_causes.hpp"

#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "driver/run_model.hpp"
#include "fixtures/edited_case.hpp"
#include "fixtures/paths.hpp"
#include "support/error.hpp"

namespace pelmaridon {
namespace {

using Ending = RunOutcome::Ending;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

void precipitation_per_hour(const EditedCase& files) {
  files.set({.field = "precipitation_word", .text = "ON"});
  const auto series = [&](const std::string& name, const std::string& values) {
    files.files().write(name + ".npt", name + "\n\n[1] day  [2] value\n   180.0" + values +
                                           "\n   211.0" + values + '\n');
  };
  // 5 mm an hour, written in m.
  series("precipitation_1", "   0.005");
  series("precipitation_temperature_1", "    18.0");
  series("precipitation_concentration_1", "");
}

struct Case {
  const char* name;
  std::function<void(const EditedCase&)> edit;
  const char* failure;  ///< how hm.err begins
  const char* file;     ///< that a cause names, and where in it
  const char* cause;    ///< what that cause says, or the end of it
};

// Each input is a sound one in another unit, or ten times too large. The everything case has one
// branch, which holds 5.1 million m3 at the start and 6.6 million when its grid is full, and its
// surface layer is layer 4.
TEST(FailureCauses, AFailureNamesTheInputThatDroveTheWaterWhereNoWaterCanBe) {
  const std::vector<Case> cases{
      {"shade in percent",
       [](const EditedCase& c) {
         c.overwrite("shade.npt", 10, 9, "    85.0");
         for (const int line : {11, 12, 13, 14, 15}) c.overwrite("shade.npt", line, 9, "   100.0");
       },
       "Water above its boiling point on day 180.", "shade.npt, line 10, columns 9-16",
       "  shade.npt, line 10, columns 9-16, static_shade_factor = \"    85.0\": the shade factor "
       "is above 1 in 6 of the 12 segments"},
      {"air and dew point in kelvin",
       [](const EditedCase& c) {
         change_values(c, "meteorological_1.npt", 1, 2, [](double t) { return t + 273.15; });
       },
       "Water above its boiling point on day 180.", "meteorological_1.npt, line 4, columns 9-16",
       "  meteorological_1.npt, line 4, columns 9-16, air_temperature = \" 290.690\": the air "
       "temperature is below -90 or above 60 deg C"},
      // Water so hot is denser than cold water: the inflow sinks, and the bed boils under a
      // surface that stays cool.
      {"inflow temperature in kelvin",
       [](const EditedCase& c) {
         change_values(c, "branch_inflow_temperature_1.npt", 1, 1,
                       [](double t) { return t + 273.15; });
       },
       "Water above its boiling point on day 1", "branch_inflow_temperature_1.npt, line 4, ",
       "  branch_inflow_temperature_1.npt, line 4, columns 9-16, temperature = \" 289.640\": the "
       "water temperature is below -2 or above 100 deg C"},
      {"inflow in cfs",
       [](const EditedCase& c) {
         change_values(c, "branch_inflow_1.npt", 1, 1, [](double q) { return q * 35.3147; });
       },
       "Water surface above the top of the grid on day 181.", "branch_inflow_1.npt, line ",
       " m3 in a day, more than the 6640000 m3 that it holds when full; is the inflow, "},
      {"rain in m an hour", precipitation_per_hour,
       "Water surface above the top of the grid on day 180.", "precipitation_1.npt, line 4, ",
       "  precipitation_1.npt, line 4, columns 9-16, precipitation_rate = \"   0.005\": the "
       "precipitation is below 0 or above 0.0007 m/s"},
      {"outflows ten times too large",
       [](const EditedCase& c) {
         change_values(c, "branch_outflow_1.npt", 1, 3, [](double q) { return q * 10; });
       },
       "Unstable water surface elevation on day 181.", "branch_outflow_1.npt, line ",
       ": the outflows of branch 1, 30 m3/s less its inflows of 3.36 m3/s, would take 2300000 m3 "
       "from it in a day, more than the 0 m3 that it holds now (5090000 m3 at the start); is a "
       "flow in another unit, or too large?\n"},
      {"wind sheltering in percent",
       [](const EditedCase& c) {
         for (const int line : {4, 5, 6, 7}) {
           std::string text = c.files().read_lines("wind_sheltering.npt")[line - 1];
           for (std::size_t at = text.find("0.8"); at != std::string::npos;
                at = text.find("0.8", at + 4)) {
             text.replace(at - 1, 4, "80.0");
           }
           c.overwrite("wind_sheltering.npt", line, 1, text);
         }
       },
       "Water surface above the top of the grid on day 180.", "wind_sheltering.npt, line 4, ",
       "  wind_sheltering.npt, line 4, columns 9-16, wind_sheltering = \"    80.0\": the wind "
       "sheltering is outside 0 to 3"},
  };
  for (const auto& [name, edit, failure, file, cause] : cases) {
    SCOPED_TRACE(name);
    const EditedCase files(test_data_path("everything"));
    edit(files);
    RunObserver nobody;
    const RunOutcome outcome = run_model(files.directory(), nobody);
    EXPECT_EQ(outcome.ending, Ending::failed);
    EXPECT_EQ(outcome.stop_message, "Runtime error - see hm.err");
    EXPECT_EQ(files.files().read("hm.err"), outcome.error_text);
    EXPECT_THAT(outcome.error_text, StartsWith(failure));
    EXPECT_THAT(outcome.error_text, HasSubstr("Input values that may be the cause:\n"));
    EXPECT_THAT(outcome.error_text, HasSubstr(cause));
    EXPECT_THAT(outcome.error_text, HasSubstr(std::string("\n  ") + file)) << "at a line's start";
    // A value that the start's checks have named is not named again by the state it led to,
    // whose causes name a file and no columns.
    const std::string file_name =
        std::string(file).substr(0, std::string(file).find_first_of(",:"));
    if (std::string(cause).find(" = \"") != std::string::npos) {
      EXPECT_THAT(outcome.error_text,
                  Not(testing::ContainsRegex("  " + file_name + "(, line [0-9]+)?: ")));
    }
  }
}

// Water that boils is no sign of a step too long; a surface that empties its segment may be.
TEST(FailureCauses, TheLongestStepIsNamedOnlyAfterAnUnstableComputation) {
  const EditedCase drained(test_data_path("everything"));
  change_values(drained, "branch_outflow_1.npt", 1, 3, [](double q) { return q * 10; });
  RunObserver nobody;
  EXPECT_THAT(run_model(drained.directory(), nobody).error_text,
              HasSubstr("  hm_con.npt, line 37, columns 9-16, card \"longest time steps\", "
                        "max_time_steps = \"    60.0\": the steps ran at their longest, 60 s, as "
                        "late as day 181."));

  const EditedCase boiled(test_data_path("everything"));
  change_values(boiled, "meteorological_1.npt", 1, 2, [](double t) { return t + 273.15; });
  EXPECT_THAT(run_model(boiled.directory(), nobody).error_text, Not(HasSubstr("max_time_steps")));
}

// The dam's outflows, ten times too large, draw the reservoir down below the bed of its side arm
// within 12 days. No day's outflow is more than the main branch holds, and the steps were stable:
// the outflows are what drained the arm.
TEST(FailureCauses, ADrainedSideArmNamesTheOutflowsThatDrainedIt) {
  const EditedCase files(test_data_path("reservoir-quality"));
  change_values(files, "branch_outflow_1.npt", 1, 2, [](double q) { return q * 10; });
  RunObserver nobody;
  const RunOutcome outcome = run_model(files.directory(), nobody);
  EXPECT_EQ(outcome.ending, Ending::failed);
  EXPECT_THAT(outcome.error_text, StartsWith("Fatal error - insufficient segments in branch 2\n"));
  EXPECT_THAT(
      outcome.error_text,
      testing::ContainsRegex(
          R"(  branch_outflow_1\.npt, line [0-9]+: the outflows of waterbody 1, )"
          R"(1[0-9]{2} m3/s less its inflows of [0-9.]+ m3/s, have drained branch 1 from )"
          R"([0-9]+ m3 at the start to [0-9]+ m3, and branch 2 from [0-9]+ m3 at the start )"
          R"(to [0-9]+ m3; is the outflow too )"
          R"(large, in another unit, or on for too long\?)"));
  EXPECT_THAT(outcome.error_text, Not(HasSubstr("max_time_steps"))) << "no sign of instability";
}

// A cause is known by its place, whatever the name of its file holds.
TEST(FailureCauses, AFileNamedAtStartIsNotNamedAgainWhateverItsName) {
  const EditedCase files(test_data_path("everything"));
  const std::string name = "shade, 2: in percent.npt";
  files.files().write(name, files.files().read("shade.npt"));
  files.remove("shade.npt");
  files.overwrite("hm_con.npt", 887, 1, "        " + name);
  files.overwrite(name, 10, 9, "    85.0");
  for (const int line : {11, 12, 13, 14, 15}) files.overwrite(name, line, 9, "   100.0");
  RunObserver nobody;
  const std::string errors = run_model(files.directory(), nobody).error_text;
  EXPECT_THAT(errors, StartsWith("Water above its boiling point on day 180."));
  EXPECT_THAT(errors, HasSubstr("\n  " + name + ", line 10, columns 9-16, static_shade_factor = "));
  EXPECT_THAT(errors, Not(HasSubstr("\n  " + name + ": ")));
}

// A setting of the control file that explains the failure is named, though the start doubted
// another value of the same file.
TEST(FailureCauses, ASettingIsNamedThoughTheStartDoubtedAnotherValueOfItsFile) {
  const EditedCase files(example_path("estuary"));
  scale_lines(files, "downstream_head_concentration_1.npt", {4, 5, 8, 9}, 1000);
  files.set({.field = "initial_temperature", .text = "46.0"});
  RunObserver nobody;
  const std::string errors = run_model(files.directory(), nobody).error_text;
  EXPECT_THAT(errors, StartsWith("Salt water saltier than any brine on day 1.000 in segment "));
  EXPECT_THAT(errors, HasSubstr("\n  hm_con.npt, line 52, columns 9-16, card \"initial state\", "
                                "initial_temperature = \"    46.0\": "));
  EXPECT_THAT(errors, HasSubstr("\n  hm_con.npt, line 52, columns 25-32, card \"initial state\", "
                                "water_type_word = \"    SALT\": waterbody 1 is salt water"));
}

}  // namespace
}  // namespace pelmaridon
