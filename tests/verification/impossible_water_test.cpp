#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "driver/run_model.hpp"
#include "fixtures/edited_case.hpp"
#include "fixtures/paths.hpp"

namespace pelmaridon {
namespace {

using Ending = RunOutcome::Ending;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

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

/// The segment lengths of a bathymetry file of fixed columns in km.
void lengths_in_km(const EditedCase& c) {
  const std::vector<std::string> lines = c.files().read_lines("geometry_1.npt");
  for (int line = 4; !lines[line - 1].empty(); ++line) {
    std::string text;
    for (std::size_t at = 0; at + 8 <= lines[line - 1].size(); at += 8) {
      char field[16];
      std::snprintf(field, sizeof field, "%8.1f", std::stod(lines[line - 1].substr(at, 8)) / 1000);
      text += field;
    }
    c.overwrite("geometry_1.npt", line, 1, text);
  }
}

// Sound cases with one mistake each, of a unit or of a switch. Each run ends at the step at which
// its water is no longer water, and names first the cause that is true, and not the step, unless a
// shorter one could have held.
TEST(ImpossibleWater, ARunEndsWhereItsWaterCannotBeAndNamesTheCauseThatIsTrue) {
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
      // The share of sunlight that ice reflects, in percent: it sends back forty times the light
      // that reaches it, and the water below cools past freezing.
      {"ice albedo in percent", reservoir,
       [](const EditedCase& c) { c.set({.field = "ice_albedo", .text = "40.0"}); },
       "Water below its freezing point on day 3.",
       "hm_con.npt, line 69, columns 25-32, card \"ice cover\", ice_albedo = \"    40.0\": is not "
       "between 0 and 1, as a share must be",
       "max_time_steps"},
      // Every volume is a thousandth of what it is, so that the outflows empty a branch in hours:
      // the lengths come first among the causes.
      {"segment lengths in km", reservoir, lengths_in_km,
       "Water below its freezing point on day 1.000",
       "geometry_1.npt, line 4, columns 9-16, segment_length of segment 2 = \"     1.0\": the "
       "segment is shorter than 10 m and than a tenth of its width, wider than 10 m, in 36 of "
       "the 36 segments that hold water, the first of them here, 1 m long and 173 m wide; a "
       "segment of a natural water is some 50 m to 10 km long; is the length in km?",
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

// A flow that a volume a thousandth of the true one cannot pass names the lengths as well as its
// own unit.
TEST(ImpossibleWater, AFlowBeyondAGridInKmNamesTheLengths) {
  const EditedCase files(example_path("river"));
  lengths_in_km(files);
  RunObserver nobody;
  const std::string errors = run_model(files.directory(), nobody).error_text;
  EXPECT_THAT(errors,
              HasSubstr("branch_inflow_1.npt, line 4, columns 9-16, flow = \"    38.0\": "));
  EXPECT_THAT(errors, HasSubstr("; is it in m3 a day rather than m3/s, or are the segment lengths "
                                "of its bathymetry in km, which make the volume a thousandth of "
                                "what it is?\n"));
  EXPECT_THAT(errors, HasSubstr("\n  geometry_1.npt, line 4, columns 9-16, segment_length of "
                                "segment 2 = \"     2.0\": the segment is shorter than 10 m"));
}

// Settling velocities in m/s are doubted at start, each with its place and value, and named among
// the causes once, by those lines: neither again by their fields nor by the step.
TEST(ImpossibleWater, ASettlingVelocityDoubtedAtStartIsNamedOnce) {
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

}  // namespace
}  // namespace pelmaridon
