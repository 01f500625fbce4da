#include "driver/failure_causes.hpp"

#include <cstdio>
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

/// Changes values `first` to `last` of every record of a series file, each in its 8 columns after
/// the 8 of the day. The three lines of heading stay.
void change_values(const EditedCase& files, const std::string& file, int first, int last,
                   const std::function<double(double)>& change) {
  const std::vector<std::string> lines = files.files().read_lines(file);
  for (std::size_t n = 3; n < lines.size(); ++n) {
    for (int value = first; value <= last; ++value) {
      const double read = std::stod(lines[n].substr(8 * value, 8));
      char field[16];
      std::snprintf(field, sizeof field, "%8.3f", change(read));
      files.overwrite(file, static_cast<int>(n) + 1, 8 * value + 1, field);
    }
  }
}

/// The same for the records up to a day.
void change_values_until(const EditedCase& files, const std::string& file, int first, int last,
                         double last_day, const std::function<double(double)>& change) {
  const std::vector<std::string> lines = files.files().read_lines(file);
  for (std::size_t n = 3; n < lines.size(); ++n) {
    if (std::stod(lines[n].substr(0, 8)) > last_day) break;
    for (int value = first; value <= last; ++value) {
      const double read = std::stod(lines[n].substr(8 * value, 8));
      char field[16];
      std::snprintf(field, sizeof field, "%8.2f", change(read));
      files.overwrite(file, static_cast<int>(n) + 1, 8 * value + 1, field);
    }
  }
}

/// Multiplies the fields of 8 columns after the first 8 of the lines of a file.
void scale_lines(const EditedCase& files, const std::string& file, std::initializer_list<int> lines,
                 double factor) {
  const std::vector<std::string> read = files.files().read_lines(file);
  for (const int line : lines) {
    const std::string& text = read[static_cast<std::size_t>(line - 1)];
    std::string scaled;
    for (std::size_t at = 8; at + 8 <= text.size(); at += 8) {
      char field[16];
      std::snprintf(field, sizeof field, "%8.1f", std::stod(text.substr(at, 8)) * factor);
      scaled += field;
    }
    files.overwrite(file, line, 9, scaled);
  }
}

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

struct Mistake {
  const char* name;
  std::string source;
  std::function<void(const EditedCase&)> edit;
  const char* failure;    ///< how hm.err begins
  const char* first;      ///< the first cause, or its beginning
  const char* not_named;  ///< a false lead that the causes leave out
};

void ice_off(const EditedCase& c) { c.set({.field = "ice_switch", .text = "OFF"}); }

/// The settling velocities of the reservoir's matter, each in m/s where m a day is read.
void settling_per_second(const EditedCase& c) {
  const std::vector<std::string> lines = c.files().read_lines("hm_con.npt");
  for (std::size_t n = 0; n + 1 < lines.size(); ++n) {
    for (int item = 1; item <= 9; ++item) {
      std::string name = std::to_string(item);
      name.insert(name.begin(), '[');
      name.append("] ");
      const std::size_t at = lines[n].find(name);
      if (at == std::string::npos) continue;
      const std::size_t begin = at + name.size();
      const std::string field = lines[n].substr(begin, lines[n].find(' ', begin) - begin);
      if (!field.ends_with("settling_velocity") || field.starts_with("dsi")) continue;
      for (std::size_t row = n + 1; row < lines.size() && !lines[row].empty(); ++row) {
        if (lines[row] == "none") break;
        const double value = std::stod(lines[row].substr(8 * item, 8));
        char text[16];
        std::snprintf(text, sizeof text, "%8.0f", value * 86400);
        c.overwrite("hm_con.npt", static_cast<int>(row) + 1, 8 * item + 1, text);
      }
    }
  }
}

// Sound cases with one mistake each, of a unit or of a switch. Each run ends at the step at which
// its water is no longer water, and names first the cause that is true, and not the step, unless a
// shorter one could have held.
TEST(FailureCauses, ARunEndsWhereItsWaterCannotBeAndNamesTheCauseThatIsTrue) {
  const std::string reservoir = example_path("reservoir");
  const auto in_cfs = [](const EditedCase& c) {
    for (const char* file :
         {"branch_inflow_1.npt", "branch_inflow_2.npt", "tributary_inflow_1.npt"}) {
      change_values(c, file, 1, 1, [](double q) { return q * 35.3147; });
    }
  };
  const std::vector<Mistake> mistakes{
      // It freezes every winter, from mid-January.
      {"ice off", reservoir, ice_off, "Water below its freezing point on day 7.0",
       "hm_con.npt, line 69, columns 9-16, card \"ice cover\", ice_switch = \"     OFF\": the ice "
       "computation is off in waterbody 1",
       "max_time_steps"},
      {"ice off, under January air 40 C colder", reservoir,
       [](const EditedCase& c) {
         ice_off(c);
         change_values_until(c, "meteorological_1.npt", 1, 2, 31.9,
                             [](double t) { return t - 40; });
       },
       "Water below its freezing point on day 2.", "hm_con.npt, line 69, columns 9-16, card",
       "max_time_steps"},
      {"cloud cover in percent", reservoir,
       [](const EditedCase& c) {
         change_values(c, "meteorological_1.npt", 5, 5, [](double cover) { return cover * 10; });
       },
       "Water below its freezing point on day 5.",
       "meteorological_1.npt, line 4, columns 41-48, cloud_cover = ", "max_time_steps"},
      // The switch explains the failure whatever the values, and comes before them.
      {"ice off, and cloud cover in percent", reservoir,
       [](const EditedCase& c) {
         ice_off(c);
         change_values(c, "meteorological_1.npt", 5, 5, [](double cover) { return cover * 10; });
       },
       "Water below its freezing point on day ", "hm_con.npt, line 69, columns 9-16, card",
       "max_time_steps"},
      {"inflows in cfs", reservoir, in_cfs,
       "Water surface above the top of the grid for more than 10 days on day 14.",
       "branch_inflow_1.npt, line ", "max_time_steps"},
      {"settling velocities in m/s", test_data_path("reservoir-quality"), settling_per_second,
       "The concentration of constituent ",
       "hm_con.npt, line 634, columns 9-16, card \"suspended solids\", "
       "solids_settling_velocity = \"   69120\": is below -1000 or above 20000 m/day",
       "max_time_steps"},
      {"the same with steps of 30 s at most", test_data_path("reservoir-quality"),
       [](const EditedCase& c) {
         settling_per_second(c);
         for (const int item : {1, 2, 3}) {
           c.set({.field = "max_time_steps", .text = "30.0", .item = item});
         }
       },
       "The concentration of constituent ",
       "hm_con.npt, line 634, columns 9-16, card \"suspended solids\", "
       "solids_settling_velocity = ",
       "max_time_steps"},
      // The heat that the wind takes from the ice grows without bound; no shorter step cures that.
      {"wind x10", reservoir,
       [](const EditedCase& c) {
         change_values(c, "meteorological_1.npt", 3, 3, [](double wind) { return wind * 10; });
       },
       "A state that is not a finite number on day ",
       "meteorological_1.npt, line 4, columns 25-32, wind_speed = ", "max_time_steps"},
      // The salinity of the sea, 29 to 32, as 29,000 to 32,000.
      {"salinity in mg/l", example_path("estuary"),
       [](const EditedCase& c) {
         scale_lines(c, "downstream_head_concentration_1.npt", {4, 5, 8, 9}, 1000);
       },
       "Salt water saltier than any brine on day 1.000 in segment ",
       "downstream_head_concentration_1.npt, line 4, columns 9-16, concentration = \" 29103.3\": "
       "the concentration of TDS is below 0 or above 450 psu",
       "max_time_steps"},
      // The river that feeds the cascade passes through its first branch; the rain overflows the
      // reservoir below.
      {"rain in m an hour", test_data_path("cascade"),
       [](const EditedCase& c) {
         for (const char* file : {"precipitation_2.npt", "precipitation_3.npt"}) {
           change_values(c, file, 1, 1, [](double rate) { return rate * 3600; });
         }
       },
       "Water surface above the top of the grid on day 163.",
       "precipitation_2.npt, line 110, columns 9-16, precipitation_rate = ", "branch_inflow_1"},
  };
  for (const auto& [name, source, edit, failure, first, not_named] : mistakes) {
    SCOPED_TRACE(name);
    const EditedCase files(source);
    edit(files);
    RunObserver nobody;
    const RunOutcome outcome = run_model(files.directory(), nobody);
    EXPECT_EQ(outcome.ending, Ending::failed);
    EXPECT_THAT(outcome.error_text, StartsWith(failure));
    EXPECT_THAT(outcome.error_text,
                HasSubstr(std::string("\nInput values that may be the cause:\n  ") + first));
    EXPECT_THAT(outcome.error_text, Not(HasSubstr(not_named)));
  }
}

// Settling velocities in m/s are doubted at start, each with its place and value, and named among
// the causes once, by those lines: neither again by their fields nor by the step.
TEST(FailureCauses, ASettlingVelocityDoubtedAtStartIsNamedOnce) {
  const EditedCase files(test_data_path("reservoir-quality"));
  settling_per_second(files);
  RunObserver nobody;
  const std::string errors = run_model(files.directory(), nobody).error_text;
  EXPECT_THAT(errors,
              HasSubstr("\n  hm_con.npt, line 634, columns 9-16, card \"suspended solids\", "
                        "solids_settling_velocity = \"   69120\": is below -1000 or above "
                        "20000 m/day"));
  EXPECT_THAT(errors, Not(HasSubstr("faster than any suspended matter settles")));
  EXPECT_THAT(errors, Not(HasSubstr("max_time_steps")));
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
