// Mistakes that the reading rules accept without a word: each must leave a warning with its place.

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "driver/console.hpp"
#include "driver/run_model.hpp"
#include "fixtures/edited_case.hpp"
#include "fixtures/paths.hpp"

namespace pelmaridon {
namespace {

using testing::HasSubstr;
using testing::Not;

/// Reads every input and opens every series, then ends before the first step.
struct Abandon : RunObserver {
  // The observer has no state of its own, so one object can serve several runs in a row, as `user`
  // does in the tests below that try more than one case.
  RunRequest request() override { return RunRequest::abandon; }
};

// Runs the case up to the point where Abandon ends it, then reads hm.wrn from the directory of
// that case. The absence of the file counts as no warnings and gives "", so a test can compare
// with the empty string.
std::string warnings_of(const EditedCase& files) {
  Abandon user;
  // The outcome is dropped, so a case that is refused during set-up still returns whatever
  // warnings it left. A test that needs the input to be accepted must look at error_text itself.
  run_model(files.directory(), user);
  return files.files().contains("hm.wrn") ? files.files().read("hm.wrn") : "";
}

/// Puts `text` in place of a line, or leaves it out when there is none.
void replace_line(const EditedCase& files, std::string_view file, int line,
                  std::optional<std::string> text = std::nullopt) {
  // The file is read whole and written back whole. `line` counts from 1 and must exist. Leaving a
  // line out moves each later line up by one, so an edit made afterwards by line number has to use
  // the new numbering.
  std::vector<std::string> lines = files.files().read_lines(file);
  if (text) {
    // The text may hold a line break of its own, which makes two lines out of one. The refusal of
    // a file name too many, below, relies on that.
    lines[line - 1] = *text;
  } else {
    lines.erase(lines.begin() + line - 1);
  }
  std::string contents;
  // Every line gets its '\n' back, the last one too, so the file ends with a line break whatever
  // it had before.
  for (const std::string& kept : lines) contents += kept + '\n';
  files.files().write(file, contents);
}

/// Levels of 312.4 m given in feet.
const std::string feet =
    "  1024.9  1024.9  1024.9  1024.9  1024.9  1024.9  1024.9  1024.9  1024.9  1024.9";

/// The wind sheltering of every segment, 0.8, in percent.
std::string in_percent(const std::string& line) {
  std::string text = line;
  // The search starts again from the front each time and still ends, because "    80.0" does not
  // contain the text searched for. Both texts are 8 characters wide, so the later fields stay in
  // their columns.
  for (std::size_t at = text.find("     0.8"); at != std::string::npos; at = text.find("     0.8"))
    text.replace(at, 8, "    80.0");
  return text;
}

// Builds a row of equal fields. With fields of 8 characters the row keeps to the columns of the
// file: ten of them fill a line of 80, and nine fit after a label of 8. A count of 0 gives an
// empty string.
std::string repeated(std::string_view field, int count) {
  std::string text;
  for (int n = 0; n < count; ++n) text += field;
  return text;
}

/// Rewrites every record of a series file, the lines after its three header lines.
void edit_records(const EditedCase& files, std::string_view file,
                  const std::function<std::string(const std::string&)>& edit) {
  std::vector<std::string> lines = files.files().read_lines(file);
  std::string contents;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    // Blank lines are passed through unedited. The edits cut substrings at fixed columns and
    // convert them with std::stod, and both would throw on an empty line.
    contents += (n >= 3 && !lines[n].empty() ? edit(lines[n]) : lines[n]) + '\n';
  }
  files.files().write(file, contents);
}

/// Multiplies the value of a record in `columns` (first column and width 8) by `factor`, and adds
/// `offset`.
std::function<std::string(const std::string&)> scaled(int first_column, double factor,
                                                      double offset = 0) {
  // The parameters are captured by value because the returned function is called after scaled()
  // has ended. Captured by reference, they would be gone by then.
  return [=](const std::string& line) {
    // Columns count from 1, as in the warnings, and string positions from 0: column 33 is position
    // 32.
    const std::size_t at = first_column - 1;
    const double value = std::stod(line.substr(at, 8)) * factor + offset;
    char field[16];
    // Six significant digits without trailing zeros, so 3.3 times 57.2958, which is 189.07614,
    // becomes " 189.076". The expected warnings quote this text, so another format would break
    // them. A result has to print in 8 characters, or the fields after it move.
    std::snprintf(field, sizeof field, "%8.6g", value);
    // A record may end within or right after the changed field. The length is tested first because
    // substr throws when it starts beyond the end of the string.
    return line.substr(0, at) + field + (line.size() > at + 8 ? line.substr(at + 8) : "");
  };
}

// Each entry makes its mistake in a fresh copy of a case, and two things are checked: that the
// expected text is in hm.wrn, and that the file holds exactly `count` lines. The second check
// catches a mistake that is told twice or that sets off a false warning elsewhere.
TEST(InputWarnings, EachMistakeIsNamedWithItsPlace) {
  struct Mistake {
    std::string what;
    std::function<void(const EditedCase&)> make;
    // A part of hm.wrn and not the whole of it. Where two warnings follow each other, the text may
    // run across the line break between them.
    std::string warning;
    int count = 1;  ///< of warnings; a record that ends early is named once in its file
    // The entries are initialized by position, so one that names another source must also write
    // out its count, even when that is 1.
    std::string source = test_data_path("everything");
  };
  const std::vector<Mistake> mistakes{
      {"a word left-justified",
       [](const EditedCase& c) {
         // The word is given all 8 columns wide, which keeps it at the left of its field. A
         // shorter text ends up at the right: "on" in the next entry is quoted as "      on".
         c.set({"eddy_viscosity_formula_word", "TKE     "});
       },
       "hm_con.npt, line 76, columns 9-16, card \"vertical mixing\", "
       "eddy_viscosity_formula_word = \"TKE     \": is \"     TKE\" left-justified"},
      {"a word in lower case",
       [](const EditedCase& c) {
         c.set({"volume_balance_word", "on"});
       },
       "card \"calculations\", volume_balance_word = \"      on\": is \"      ON\" in lower case"},
      {"an output word in lower case",
       [](const EditedCase& c) { c.overwrite("hm_con.npt", 492, 9, "      on"); },
       "hm_con.npt, line 492, columns 9-16, card \"constituent output\", "
       "constituent_output_word = \"      on\": is \"      ON\" in lower case"},
      {"a word that is no keyword",
       [](const EditedCase& c) {
         c.set({"water_type_word", "FRSH"});
       },
       "water_type_word = \"    FRSH\": matches no keyword of this field "
       "(\"   FRESH\" or \"    SALT\"); so the density takes neither dissolved solids nor "
       "salinity"},
      {"a number one column off",
       [](const EditedCase& c) { c.overwrite("withdrawal_flow.npt", 5, 9, "  19 6.4"); },
       "withdrawal_flow.npt, line 5, columns 9-16, withdrawal_flow = \"  19 6.4\": the digits "
       "are broken by blanks, and read together as 196.4"},
      {"a record that ends early",
       [](const EditedCase& c) {
         // Both records stop at column 24, after the day and two flows, so columns 25-32 hold
         // nothing for the third. The second record has the same gap, and the count of 1 checks
         // that it adds no warning of its own.
         replace_line(c, "branch_outflow_1.npt", 5, " 180.125   1.107   1.107");
         replace_line(c, "branch_outflow_1.npt", 6, "  180.25  1.2105  1.2105");
       },
       "branch_outflow_1.npt, line 5, columns 25-32, structure_outflow = \"        \": the record "
       "ends before its last field"},
      {"two records of an inflow in the wrong order",
       [](const EditedCase& c) {
         replace_line(c, "branch_inflow_1.npt", 84, " 190.125    2.27");
         replace_line(c, "branch_inflow_1.npt", 85, "   190.0    2.31");
       },
       "branch_inflow_1.npt, line 85, columns 1-8, day = \"   190.0\": the day is earlier than "
       "day 190.125 of the record before"},
      {"a branch inflow below 0, which takes no water out",
       [](const EditedCase& c) { c.overwrite("branch_inflow_1.npt", 84, 9, "   -50.0"); },
       "branch_inflow_1.npt, line 84, columns 9-16, flow = \"   -50.0\": the branch inflow is "
       "below 0 in 1 of the 241 records read at start, the first of them here; it takes no water "
       "out of its branch: where it and what structures release into the branch come to 0 or "
       "less, there is no inflow"},
      {"air temperature and dew point in each other's columns",
       [](const EditedCase& c) {
         edit_records(c, "meteorological_1.npt", [](const std::string& line) {
           // Swaps columns 9-16 with 17-24. The first record then reads as air at 15.66 and dew
           // point at 17.54. Taken as deg F, 17.54 is about -8 deg C and so below the air, which
           // is why the warning has to offer both explanations.
           return line.substr(0, 8) + line.substr(16, 8) + line.substr(8, 8) + line.substr(24);
         });
       },
       "meteorological_1.npt, line 4, columns 9-24, air_temperature and dew_point_temperature = "
       "\"   15.66   17.54\": the dew point is above the air temperature in 241 of the 241 "
       "records read at start, the first of them here; are the two columns in each other's "
       "place, or is the dew point in deg F? Taken as deg F, it is at or below the air in 241 of "
       "them.\n"},
      {"a column put in front of the air temperature, told with the length of the record",
       [](const EditedCase& c) {
         edit_records(c, "meteorological_1.npt", [](const std::string& line) {
           // The new field moves the rest 8 columns to the right. The air temperature, 17.54, is
           // now read as the dew point and stands above the 5.0 put before it, and the wind speed
           // is read as the wind direction, which gives the second warning.
           return line.substr(0, 8) + "     5.0" + line.substr(8);
         });
       },
       "meteorological_1.npt, line 4, columns 9-24, air_temperature and dew_point_temperature = "
       "\"     5.0   17.54\": the dew point is above the air temperature in 241 of the 241 "
       "records read at start, the first of them here; are the two columns in each other's "
       "place, or is the dew point in deg F? Taken as deg F, it is at or below the air in 241 of "
       "them. The records hold up to 6 values after the day, where 5 are read: a column put in "
       "front of them moves each later one onto the wrong quantity\nmeteorological_1.npt, line 8, "
       "columns 33-40, wind_direction = \"    6.54\": the wind direction is more than 6.3 "
       "either way in 20 of the 241 records read at start, the first of them here; an angle in "
       "radians lies within a turn, 2 pi (6.283), of 0; is it in degrees? The records hold up "
       "to 6 values",
       2},
      {"a wind direction in degrees",
       [](const EditedCase& c) { edit_records(c, "meteorological_1.npt", scaled(33, 57.2958)); },
       "meteorological_1.npt, line 4, columns 33-40, wind_direction = \" 189.076\": the wind "
       "direction is more than 6.3 either way in 241 of the 241 records read at start, the first "
       "of them here; an angle in radians lies within a turn, 2 pi (6.283), of 0; is it in "
       "degrees?"},
      {"wind sheltering in percent",
       [](const EditedCase& c) { edit_records(c, "wind_sheltering.npt", in_percent); },
       "wind_sheltering.npt, line 4, columns 9-16, wind_sheltering = \"    80.0\": the wind "
       "sheltering is outside 0 to 3 in 2 of the 2 records read at start, the first of them "
       "here; it is a factor on the wind speed, 1 where nothing shelters the water; is it in "
       "percent?"},
      {"a static shade factor in percent",
       [](const EditedCase& c) {
         // Both values are above 1, but they are one fault in 2 of the 12 segments, so a single
         // warning is due, placed at the first of them.
         c.overwrite("shade.npt", 10, 9, "    85.0");
         c.overwrite("shade.npt", 11, 9, "   100.0");
       },
       "shade.npt, line 10, columns 9-16, static_shade_factor = \"    85.0\": the shade factor is "
       "above 1 in 2 of the 12 segments, the first of them here; it is the share of the sunlight "
       "that reaches the water, and one below 0 asks for it to be computed; is it in percent?"},
      {"the foliage in percent and the horizon in degrees, where the shade is computed",
       [](const EditedCase& c) {
         c.overwrite("shade.npt", 4, 49, "    80.0");
         c.overwrite("shade.npt", 5, 81, "    15.0");
       },
       "shade.npt, line 4, columns 49-56, left_bank_density_window = \"    80.0\": the density of "
       "the foliage is outside 0 to 1 in 1 of the 24 densities of the segments whose shade is "
       "computed, the first of them here; it is the share of the shadow that the foliage holds "
       "back; is it in percent?\nshade.npt, line 5, columns 81-88, topographic_shade_angle = "
       "\"    15.0\": the height of the horizon is more than 1.6 either way in 1 of the "
       "108 horizon angles of the segments whose shade is computed, the first of them here; no "
       "horizon stands more than a right angle, pi / 2 (1.571) rad, above or below the level; is "
       "it in degrees?",
       2},
      {"segment orientations in degrees",
       [](const EditedCase& c) { c.overwrite("geometry_1.npt", 12, 1, repeated("    68.8", 10)); },
       "geometry_1.npt, line 12, columns 9-16, segment_orientation of segment 2 = \"    68.8\": "
       "the orientation of the segment is more than 6.3 either way in 9 of the 10 segments that "
       "hold water, the first of them here; an angle in radians lies within a turn, 2 pi "
       "(6.283), of 0; is it in degrees?"},
      {"a share of the control file in percent",
       [](const EditedCase& c) {
         c.set({"ice_albedo", "40.0"});
       },
       "card \"ice cover\", ice_albedo = \"    40.0\": is not between 0 and 1, as a share must be"},
      {"a latitude beyond the pole",
       [](const EditedCase& c) {
         c.set({"latitude", "146.0"});
       },
       "card \"waterbodies\", latitude = \"   146.0\": is below -90 or above 84 degrees: no lake, "
       "river or estuary lies nearer the North Pole than the north coast of Greenland, at 83.7 "
       "degrees, and none beyond a pole; are the latitude and the longitude in each other's "
       "place?; the run takes it as it stands"},
      {"the latitude and the longitude in each other's place",
       [](const EditedCase& c) {
         // A latitude of 90 is one that a point on the globe can have, so a bound at the pole
         // would let this swap pass; the bound of 84 finds it. The longitude of 46 is sound in
         // itself and must add no second warning.
         c.set({"latitude", "90.0"});
         c.set({"longitude", "46.0"});
       },
       "hm_con.npt, line 49, columns 9-16, card \"waterbodies\", latitude = \"    90.0\": is below "
       "-90 or above 84 degrees: no lake, river or estuary lies nearer the North Pole"},
      {"an initial ice thickness in cm",
       [](const EditedCase& c) {
         // The bound of 5 m goes with the latitude of 46 degrees. Poleward of 60 degrees thicker
         // ice is accepted: the test of sound waters below sets 19 m at 77.5 degrees south and
         // expects no warning.
         c.set({"initial_ice_thickness", "20.0"});
       },
       "hm_con.npt, line 52, columns 17-24, card \"initial state\", initial_ice_thickness = \"    "
       "20.0\": is above 5 m where the latitude is 46 degrees: a winter grows some 2.5 m of ice at "
       "most, even in the coldest climates, and thicker ice, which outlasts the summers, lies only "
       "on the lakes of Antarctica and the high Arctic, poleward of 60 degrees; is it in cm? The "
       "run takes it as it stands"},
      {"an initial profile of oxygen in percent of saturation",
       [](const EditedCase& c) { c.overwrite("vertical_profile_1.npt", 8, 9, "    94.0    93.5"); },
       "vertical_profile_1.npt, line 8, columns 9-16, initial DO = \"    94.0\": the initial "
       "concentration of DO is below 0 or above 29.25 g/m3 in 2 of the 12 values read, the first "
       "of them here; water holds about twice its saturation"},
      {"an initial profile of temperature in deg F",
       [](const EditedCase& c) {
         // The profile lies on two lines, 9 values and 3, and all 12 have to be converted: the
         // warning asks whether the temperature is nowhere below 38 deg C, and one value left in
         // deg C would hide the mistake.
         for (const int line : {4, 5}) {
           std::string text = c.files().read_lines("vertical_profile_1.npt")[line - 1];
           for (std::size_t at = 8; at + 8 <= text.size(); at += 8) {
             // `at` is a position from 0 and scaled() takes a column from 1, hence the 1 added.
             // The result is as wide as the field it replaces, so the loop can go on through the
             // changed text in steps of 8.
             text = scaled(static_cast<int>(at) + 1, 1.8, 32.0)(text);
           }
           replace_line(c, "vertical_profile_1.npt", line, text);
         }
       },
       "vertical_profile_1.npt, line 4, columns 9-16, initial temperature = \" 71.3671\": the "
       "initial temperature is nowhere below 38 deg C in the 12 values read, of which this is "
       "the first; no lake, river, reservoir or estuary is as warm as 38 deg C down to its bed, "
       "unless fed by hot springs, but water in deg F is 32 or more, and 39.2 at 4 deg C; is it "
       "in deg F?"},
      {"an initial temperature in deg F",
       [](const EditedCase& c) {
         // 68 deg lies within what liquid water can have, so it is the rule for water nowhere
         // below 38 deg C that speaks. In the everything case a plain temperature here would
         // instead leave the temperature block of its profile file unread, which the refusals
         // below make use of.
         c.set({"initial_temperature", "68.0"});
       },
       "hm_con.npt, line 52, columns 9-16, card \"initial state\", initial_temperature = "
       "\"    68.0\": the initial temperature is nowhere below 38 deg C; no lake, river",
       1, test_data_path("channel")},
      {"an initial temperature in kelvin",
       [](const EditedCase& c) {
         // 293 is beyond the range of liquid water, -2 to 100 deg C, so the message differs from
         // that for 68. The count of 1 checks that the rule for warm water does not speak as well.
         c.set({"initial_temperature", "293.0"});
       },
       "initial_temperature = \"   293.0\": the initial temperature is below -2 or above 100 deg "
       "C; no liquid water is colder or hotter",
       1, test_data_path("channel")},
      {"initial nutrients of rich water in ug/l",
       [](const EditedCase& c) {
         // PO4 and NO3 have bounds of their own, 5000 and 20000 g/m3. The values 8000 and 45000
         // pass one each, so the warnings are two and follow the order of the lines.
         c.overwrite("hm_con.npt", 457, 9, "  8000.0");
         c.overwrite("hm_con.npt", 459, 9, " 45000.0");
       },
       "hm_con.npt, line 457, columns 9-16, card \"initial concentrations\", "
       "initial_constituent_concentration = \"  8000.0\": the initial concentration of PO4 is "
       "below 0 or above 5000 g/m3; liquid manure and the richest soda lakes hold about 1000 g/m3 "
       "of phosphorus at most; is it in ug/l, or in another column?\nhm_con.npt, line 459, "
       "columns 9-16, card \"initial concentrations\", initial_constituent_concentration = "
       "\" 45000.0\": the initial concentration of NO3 is below 0 or above 20000 g/m3",
       2},
      {"the phosphorus of a sewage inflow in ug/l",
       [](const EditedCase& c) {
         edit_records(c, "tributary_concentration_1.npt", [](const std::string& line) {
           // Value n after the day stands in columns 8n+1 to 8n+8, so columns 41-48 hold the
           // fifth, PO4. Both records get the same value, and the warning counts them together.
           return line.substr(0, 40) + "  8000.0" + line.substr(48);
         });
       },
       "tributary_concentration_1.npt, line 4, columns 41-48, concentration = \"  8000.0\": the "
       "concentration of PO4 is below 0 or above 5000 g/m3 in 2 of the 2 records read at start"},
      {"rain in m an hour, named as the precipitation",
       [](const EditedCase& c) {
         // The value is a sound depth for one hour, 2 mm, but it is read as m/s, where the bound
         // is 0.0007.
         edit_records(c, "precipitation_2.npt",
                      [](const std::string& line) { return line.substr(0, 8) + "   0.002"; });
         c.set({"end_day", "150.1"});
       },
       "precipitation_2.npt, line 4, columns 9-16, precipitation_rate = \"   0.002\": the "
       "precipitation is below 0 or above 0.0007 m/s in 2 of the 2 records read at start",
       1, test_data_path("cascade")},
      {"a branch slope of the wrong sign",
       [](const EditedCase& c) { c.overwrite("hm_con.npt", 46, 65, "  -0.002  -0.002"); },
       "geometry_1.npt, line 8, columns 9-16, ELWS of segment 2 = \"   312.4\": lies above the "
       "top of the grid at segment 2, which is at 306.8 m; so do the levels of 7 more segments "
       "of branch 1; the branch_slope of branch 1, -0.002, is below 0 and tilts its layers down "
       "upstream: is its sign wrong?"},
      {"a constituent switched on for an inflow without its column",
       [](const EditedCase& c) { c.overwrite("hm_con.npt", 529, 9, "      ON"); },
       "branch_inflow_concentration_1.npt, line 4, columns 289-296, concentration = \"        \": "
       "the record holds 35 values after its day, but the file carries 36 constituents, in this "
       "order: TDS, AGE, TRACER"},
      {"a concentration file with a column in front of its first constituent",
       [](const EditedCase& c) {
         edit_records(c, "tributary_concentration_1.npt", [](const std::string& line) {
           // The file carries 35 constituents, so the last is read from columns 8 * 35 + 1 to 288.
           // That is the place named. The record now holds a 36th value beyond it, and each
           // constituent reads the value of the one before.
           return line.substr(0, 8) + "     1.0" + line.substr(8);
         });
       },
       "tributary_concentration_1.npt, line 4, columns 281-288, concentration = \"   0.024\": "
       "the record holds 36 values after its day, but the file carries 35 constituents, in this "
       "order: TDS, TRACER, SOLIDS1"},
      {"a column left in a concentration file after its constituent is switched off",
       [](const EditedCase& c) { c.overwrite("hm_con.npt", 566, 9, "     OFF"); },
       "tributary_concentration_1.npt, line 4, columns 273-280, concentration = \"   0.024\": "
       "the record holds 35 values after its day, but the file carries 34 constituents, in this "
       "order: TRACER, SOLIDS1"},
      {"a head profile with a layer too many",
       [](const EditedCase& c) {
         // A ninth value, in columns 73-80, follows a profile of 8 layers. The place named is the
         // eighth, columns 65-72, the last one that is read.
         c.overwrite("downstream_head_concentration_1.npt", 4, 73, "     2.5");
       },
       "downstream_head_concentration_1.npt, line 4, columns 65-72, concentration = \"     "
       "2.5\": the record holds 9 values after its day, but a day has a profile of 8 layers for "
       "each of its 2 constituents, in this order: CBOD1, DO; the values after the last are not "
       "read",
       1, example_path("river")},
      {"oxygen in percent of saturation",
       [](const EditedCase& c) {
         edit_records(c, "downstream_head_concentration_1.npt", [](const std::string& line) {
           return line.find("     7.2") == std::string::npos
                      ? line
                      : line.substr(0, 8) + std::string(8, ' ').replace(4, 4, "95.0") +
                            line.substr(16);
         });
       },
       "downstream_head_concentration_1.npt, line 5, columns 9-16, concentration = \"    "
       "95.0\": the concentration of DO is below 0 or above 29.25 g/m3 in 2 of the 2 records read "
       "at start, the first of them here; water holds about twice its saturation, 14.6 g/m3 at 0 "
       "deg C, at most, unless given pure oxygen; is it in percent of saturation?",
       1, example_path("river")},
      {"cloud cover in percent",
       [](const EditedCase& c) { edit_records(c, "meteorological_1.npt", scaled(41, 10.0)); },
       "meteorological_1.npt, line 4, columns 41-48, cloud_cover = \"    23.7\": the cloud cover "
       "is outside 0 to 10 in 241 of the 241 records read at start, the first of them here; the "
       "cover is in tenths of the sky; is it in percent?"},
      {"an inflow in m3 a day",
       [](const EditedCase& c) { edit_records(c, "branch_inflow_1.npt", scaled(9, 86400.0)); },
       "branch_inflow_1.npt, line 13, columns 9-16, flow = \"  330048\": the flow is larger "
       "than 76900 m3/s either way in 241 of the 241 records read at start, the largest of them "
       "here; in a day that would pass 1000 times the volume of waterbody 1, 6640000 m3 when its "
       "grid is full; is it in m3 a day rather than m3/s?"},
      {"a dew point in deg F, named once for its unit and not also for being above the air",
       [](const EditedCase& c) {
         edit_records(c, "meteorological_1.npt", [](const std::string& line) {
           char field[16];
           // The first dew point, 15.66 deg C, becomes 60.19, just above the bound of 60. It is
           // now above the air temperature of 17.54 as well, but the count of 1 allows no second
           // warning for that.
           std::snprintf(field, sizeof field, "%8.2f", std::stod(line.substr(16, 8)) * 1.8 + 32);
           return line.substr(0, 16) + field + line.substr(24);
         });
       },
       "meteorological_1.npt, line 4, columns 17-24, dew_point_temperature = \"   60.19\": the dew "
       "point is below -90 or above 60 deg C in"},
      {"a dew point in deg F in cool weather, within the bounds of the air",
       [](const EditedCase& c) {
         edit_records(c, "meteorological_1.npt", [](const std::string& line) {
           char field[16];
           // Taking 20 deg off first keeps the converted values within -90 to 60: 15.66 gives
           // -4.34 * 1.8 + 32 = 24.19. The range alone cannot find the mistake, and the comparison
           // with the air at 17.54 has to.
           std::snprintf(field, sizeof field, "%8.2f",
                         (std::stod(line.substr(16, 8)) - 20.0) * 1.8 + 32);
           return line.substr(0, 16) + field + line.substr(24);
         });
       },
       "meteorological_1.npt, line 4, columns 9-24, air_temperature and dew_point_temperature = "
       "\"   17.54   24.19\": the dew point is above the air temperature in 233 of the 241 records "
       "read at start, the first of them here; are the two columns in each other's place, or is "
       "the dew point in deg F? Taken as deg F, it is at or below the air in 233 of them.\n"},
      {"a head elevation in feet",
       [](const EditedCase& c) {
         // A level of about 3.14 m becomes 10.3071, above the 5.1 m up to which the warning takes
         // the grid to hold water.
         edit_records(c, "downstream_head_elevation_1.npt", scaled(9, 3.2808));
       },
       "downstream_head_elevation_1.npt, line 4, columns 9-16, elevation = \" 10.3071\": the "
       "water surface is below 1.1 or above 5.1 m in 2 of the 2 records read at start, the first "
       "of them here; the grid of segment 61 holds no water there; is it a depth, in feet, or on "
       "another datum?",
       1, example_path("river")},
      {"a blank outlet elevation",
       [](const EditedCase& c) { c.overwrite("hm_con.npt", 94, 9, "        "); },
       "hm_con.npt, line 94, columns 9-16, card \"outlet elevations\", structure_elevation = "
       "\"        \": lies below the bed of segment 11"},
      {"a level in feet",
       [](const EditedCase& c) {
         for (const int line : {8, 9}) replace_line(c, "geometry_1.npt", line, feet);
       },
       "geometry_1.npt, line 8, columns 9-16, ELWS of segment 2 = \"  1024.9\": lies above the "
       "top of the grid at segment 2, which is at 314 m; so do the levels of 9 more segments of "
       "branch 1"},
      {"a level typed without a digit",
       [](const EditedCase& c) { c.overwrite("geometry_1.npt", 8, 1, "    31.2    31.2"); },
       "geometry_1.npt, line 8, columns 9-16, ELWS of segment 2 = \"    31.2\": lies below the "
       "bed of every segment of branch 1, of which the lowest, in segment 11, is at 300 m, and "
       "under the bottom of the grid, so the run starts it at the top, 314 m"},
      {"an initial concentration that asks for nothing",
       [](const EditedCase& c) { c.overwrite("hm_con.npt", 452, 9, "    -0.5"); },
       "hm_con.npt, line 452, columns 9-16, card \"initial concentrations\", "
       "initial_constituent_concentration = \"    -0.5\": is between -1 and 0, which asks for no "
       "initial value, so the quantity starts at 0"},
      {"a method word one letter from its keyword",
       [](const EditedCase& c) {
         // The word is close to a keyword but does not select it, so the run silently takes the
         // other method. The warning has to say which one that is.
         c.set({"vertical_viscosity_solution_word", "IMPL"});
       },
       "card \"vertical mixing\", vertical_viscosity_solution_word = \"    IMPL\": is one letter "
       "from \"     IMP\", which it does not choose: only \"     IMP\", right-justified in "
       "capitals, does; so the vertical viscosity is explicit"},
      {"a file name past column 80",
       [](const EditedCase& c) {
         // The name is 9 + 60 + 23 = 92 characters long and starts in column 9, where the field
         // has 72 columns. Its last 20 characters lie past column 80.
         replace_line(c, "hm_con.npt", 896,
                      "        measured/" + std::string(60, 'x') + "/light_extinction_1.npt");
       },
       "hm_con.npt, line 896, columns 9-80, card \"light extinction file\", "
       "light_extinction_file_name = \"measured/xxx"},
      {"restart files closer than their names tell apart",
       [](const EditedCase& c) {
         c.set({"restart_frequencies", "0.000005"});
       },
       "hm_con.npt, line 308, columns 9-16, card \"restart frequencies\", restart_frequencies = "
       "\"0.000005\": restart files less than 0.00001 day apart share their names, and each "
       "replaces the one before"},
      {"a line left out of a constituent table",
       [](const EditedCase& c) { replace_line(c, "hm_con.npt", 453); },
       "hm_con.npt, line 453, columns 1-8, card \"initial concentrations\" = \"TRACER  \": is the "
       "label of constituent 3, but the row is read for constituent 2, \"AGE\"",
       // Every table after it is read one line early, and says so at its first row.
       6},
      // Fields of the control file in another unit, which each lie within what their field
      // could mean but beyond what nature holds.
      {"the extinction of water itself times 100",
       [](const EditedCase& c) {
         // Two decimal places off from 0.35. The bound of 15 /m holds for this coefficient of the
         // control file; the test of sound waters below reads 35 /m from a series file and expects
         // no warning.
         c.set({"water_extinction", "35.0"});
       },
       "columns 9-16, card \"light extinction\", water_extinction = \"    35.0\": is below 0 or "
       "above 15 /m: the blackest water absorbs less light; has it been multiplied by 100"},
      {"a sediment temperature in kelvin",
       [](const EditedCase& c) {
         // 281.15 K is 8 deg C, an ordinary temperature for a bed, but read as deg C it is far
         // above the bound of 45.
         c.set({"sediment_temperature", "281.15"});
       },
       "columns 33-40, card \"hydraulic coefficients\", sediment_temperature = \"  281.15\": is "
       "below -20 or above 45 deg C: no bed of a lake, river or estuary is so cold or so warm "
       "through the year; is it in kelvin or deg F?"},
      {"a bed heat exchange coefficient times 100",
       [](const EditedCase& c) {
         c.set({"bottom_heat_exchange_coefficient", "50.0"});
       },
       "columns 25-32, card \"hydraulic coefficients\", bottom_heat_exchange_coefficient = \"    "
       "50.0\": is below 0 or above 5 W/m2/K: a bed passes less heat than that; has it been "
       "multiplied by 100"},
      {"algal growth per hour typed as per day",
       [](const EditedCase& c) {
         // 40.8 is 24 times 1.7, and 1.7 a day would lie within the range of 0 to 10.
         c.set({"algal_growth_coefficient", "40.8"});
       },
       "card \"algal rates\", algal_growth_coefficient = \"    40.8\": is below 0 or above 10 "
       "/day: no alga, plant or animal of the water grows, breathes or dies so fast; is it per "
       "hour rather than per day, or multiplied by 24?"},
      {"the settling of organic matter and algae in m/s typed as m/day",
       [](const EditedCase& c) {
         // With 86400 seconds in a day, 34560 m/day is 0.4 m/s and 8640 m/day is 0.1 m/s. The text
         // checks the first warning, and the count of 2 is what requires one for the algae too.
         c.set({"pom_settling_velocity", "34560.0"});
         c.set({"algal_settling_velocity", "8640.0"});
       },
       "card \"particulate organic matter\", pom_settling_velocity = \" 34560.0\": is below "
       "-1000 or above 1000 m/day: no organic particle or alga sinks or rises so fast; is it in "
       "m/s",
       2},
      // Coefficients a thousand times their size, each of a kind whose range is its own.
      {"the phosphorus at which algae saturate in ug/l",
       [](const EditedCase& c) {
         // 5.0 is above the bound for phosphorus, 1 g/m3, but not above the 5 g/m3 for nitrogen in
         // the next entry. One range shared by both nutrients would miss it.
         c.set({"algal_p_half_saturation", "     5.0"});
       },
       "algal_p_half_saturation = \"     5.0\": is below 0 or above 1 g/m3: no alga saturates at "
       "so much phosphorus; is it in ug/l, which is 1000 times larger?"},
      {"the nitrogen at which attached algae saturate in ug/l",
       [](const EditedCase& c) {
         c.set({"epiphyton_n_half_saturation", "    50.0"});
       },
       "epiphyton_n_half_saturation = \"    50.0\": is below 0 or above 5 g/m3: no alga "
       "saturates at so much nitrogen or silica; is it in ug/l"},
      {"the settling of algae times 1000",
       [](const EditedCase& c) {
         // 300 m/day would pass under the limits of particulate organic matter, -1000 to 1000, so
         // algae need the narrower range of -200 to 50.
         c.set({"algal_settling_velocity", "   300.0"});
       },
       "algal_settling_velocity = \"   300.0\": is below -200 or above 50 m/day: no alga sinks "
       "or rises so fast; is it in m/s, or multiplied by 1000?"},
      {"the decay of refractory matter times 1000",
       [](const EditedCase& c) {
         // 2 a day is well within the range of 0 to 10 that algal growth is held to. The bound of
         // 0.5 for refractory matter is what finds it.
         c.set({"rdom_decay_rate", "     2.0"});
       },
       "rdom_decay_rate = \"     2.0\": is below 0 or above 0.5 /day: refractory organic matter "
       "neither decays nor forms so fast; has it been multiplied by 1000"},
      {"the burial of the bed times 1000",
       [](const EditedCase& c) {
         c.set({"sediment_burial_rate", "     3.0"});
       },
       "sediment_burial_rate = \"     3.0\": is below 0 or above 2 /day: the organic matter of a "
       "bed neither decays nor moves so fast; has it been multiplied by 1000"},
      {"salinity in mg/l in salt water",
       [](const EditedCase& c) {
         // With salt water the TDS is taken as salinity in psu and held to 450, so the word and
         // the concentration have to be changed together to get this message.
         c.set({"water_type_word", "SALT"});
         c.overwrite("hm_con.npt", 452, 9, " 35000.0");
       },
       "hm_con.npt, line 452, columns 9-16, card \"initial concentrations\", "
       "initial_constituent_concentration = \" 35000.0\": the initial concentration of TDS is "
       "below 0 or above 450 psu; no brine holds so much salt, and the salinity of salt water is "
       "in practical salinity units, about g in a kg; is it in mg/l or g/m3?"},
      {"one fault in many places, told once with its count",
       [](const EditedCase& c) {
         c.overwrite("hm_con.npt", 868, 9, repeated("    -0.6", 9));
         c.overwrite("hm_con.npt", 869, 9, repeated("    -0.6", 3));
       },
       "hm_con.npt, line 868, columns 9-16, card \"sediment oxygen demand\", SOD = \"    -0.6\": "
       "is below 0, where a rate has no meaning: the run takes it as it stands, and the process "
       "runs backwards (the same in 12 places of card \"sediment oxygen demand\", SOD, the first "
       "of them here and the last at line 869, columns 25-32)"},
      // Series whose values each lie in range, but not all of them together.
      {"inflow temperatures in deg F",
       [](const EditedCase& c) {
         // No single value is out of range for water. The highest, 19 deg C, becomes 19 * 1.8 + 32
         // = 66.2, so the mistake shows only in the series as a whole, which never falls below 32.
         edit_records(c, "branch_inflow_temperature_1.npt", scaled(9, 1.8, 32.0));
       },
       "branch_inflow_temperature_1.npt, line 4, columns 9-16, temperature = \"  33.386\": the "
       "water temperature is nowhere below 32 and up to 66.2 deg C over the 366 records read at "
       "start, the first of them here, which span 365 days; no water but the outfall of cooling "
       "water or a hot spring stays so warm, yet water in deg F is 32 or more, and 50 at 10 deg "
       "C; is it in deg F?",
       1, example_path("reservoir")},
      {"wind ten times too strong",
       [](const EditedCase& c) { edit_records(c, "meteorological_1.npt", scaled(25, 10.0)); },
       "meteorological_1.npt, line 4, columns 25-32, wind_speed = \"    21.5\": the wind speed "
       "averages 30.3 m/s over the 2921 records read at start, the first of them here, which "
       "span 365 days; no month has been so windy anywhere",
       1, example_path("reservoir")},
      {"short-wave radiation as a day's MJ/m2",
       [](const EditedCase& c) {
         // The radiation is a sixth value, in columns 49-56, which is read when this switch is on.
         // The switch and the column added to each record belong together.
         c.set({"solar_input_switch", "ON"});
         edit_records(c, "meteorological_1.npt",
                      [](const std::string& line) { return line + "    20.0"; });
       },
       "meteorological_1.npt, line 4, columns 49-56, solar_radiation = \"    20.0\": the "
       "short-wave radiation is at most 20 W/m2 over the 2921 records read at start, the first of "
       "them here, which span 365 days; above the atmosphere the sun gives up to 483 W/m2 a day "
       "there, and no month is so dark under any cloud; is it in MJ/m2 a day",
       1, example_path("reservoir")},
      {"weather whose days are given in hours",
       [](const EditedCase& c) {
         edit_records(c, "meteorological_1.npt", [](const std::string& line) {
           char day[16];
           // The 2921 records span 365 days, which is 8 a day or one every 3 hours. Multiplying by
           // 24 sets them 3 days apart, while the weather still repeats every 8 records. Taking 1
           // off before and adding it after keeps the first record on day 1.
           std::snprintf(day, sizeof day, "%8.6g", (std::stod(line.substr(0, 8)) - 1.0) * 24 + 1);
           return day + line.substr(8);
         });
       },
       "meteorological_1.npt, line 4, columns 1-8, day = \"       1\": the records are 3 days "
       "apart on average, yet the air temperature rises and falls with a period of 8 records",
       1, example_path("reservoir")},
  };
  for (const Mistake& mistake : mistakes) {
    SCOPED_TRACE(mistake.what);
    // A new copy for each entry, so that no edit carries over into the next one.
    const EditedCase files(mistake.source);
    mistake.make(files);
    const std::string warnings = warnings_of(files);
    EXPECT_THAT(warnings, HasSubstr(mistake.warning));
    // Each warning is one line of the file, so the number of line breaks is the number of
    // warnings. The text is printed on failure to show which one is missing or too many.
    EXPECT_EQ(std::ranges::count(warnings, '\n'), mistake.count) << warnings;
  }
}

/// Waters at the edges of nature, whose series as a whole look like no slip of unit: the
/// reservoir of the examples moved to the tropics, to the polar night, or fed by cooling water.
TEST(InputWarnings, SoundWatersAtTheEdgesOfNatureAreNotWarnedOf) {
  // The inflows of the reservoir run from 0.5 to 19 deg C, its air from -30 to 30.
  const auto inflows_between = [](const EditedCase& c, double low, double high) {
    // Maps the range 0.5 to 19 onto low to high by a straight line. For 35 to 42 the factor is 7 /
    // 18.5 = 0.3784 and the offset 35 - 0.1892 = 34.8108, so 0.5 gives 35 and 19 gives 42.
    const double factor = (high - low) / (19.0 - 0.5);
    for (const char* file : {"branch_inflow_temperature_1.npt", "branch_inflow_temperature_2.npt",
                             "tributary_temperature_1.npt"}) {
      edit_records(c, file, scaled(9, factor, low - 0.5 * factor));
    }
  };
  struct Water {
    std::string what;
    std::function<void(const EditedCase&)> make;
  };
  const std::vector<Water> waters{
      {"a cooling pond whose inflows run at 35 to 42 deg C all year",
       [&](const EditedCase& c) { inflows_between(c, 35.0, 42.0); }},
      {"a tropical reservoir, with inflows at 24 to 32 deg C and air at 20 to 40",
       [&](const EditedCase& c) {
         c.set({"latitude", "5.0"});
         inflows_between(c, 24.0, 32.0);
         // Air from -30 to 30 becomes 20.1 to 39.9. The dew point below has the same factor and an
         // offset 4 smaller, so where it was at or below the air it stays at least 4 deg below,
         // and no warning about swapped columns can arise.
         edit_records(c, "meteorological_1.npt", scaled(9, 0.33, 30.0));
         edit_records(c, "meteorological_1.npt", scaled(17, 0.33, 26.0));
       }},
      {"a lake in the polar night, under air of -55 deg C and no sun",
       [](const EditedCase& c) {
         c.set({"latitude", "80.0"});
         c.set({"end_day", "40.0"});
         c.set({"solar_input_switch", "ON"});
         edit_records(c, "meteorological_1.npt", [](const std::string& line) {
           // The inner call changes the air and the outer one the dew point, again with one factor
           // and the lower offset for the dew point. The field added at the end is the radiation,
           // which the switch above makes the run read.
           return scaled(17, 0.2, -58.0)(scaled(9, 0.2, -55.0)(line)) + "     0.0";
         });
       }},
      // Ice that outlasts the summers, where it lies.
      {"a lake of the Antarctic dry valleys at 77.5 deg S, under 19 m of ice",
       [](const EditedCase& c) {
         c.set({"latitude", "-77.5"});
         c.set({"initial_ice_thickness", "19.0"});
       }},
      {"the northernmost lake, at 83.1 deg N, under 4 m of ice",
       [](const EditedCase& c) {
         // Just inside the northern bound of 84 degrees. The entry tests two limits at once, that
         // of the latitude and that of the ice.
         c.set({"latitude", "83.1"});
         c.set({"initial_ice_thickness", "4.0"});
       }},
      {"a lake of inner Siberia, at 56 deg N, under 2.5 m of ice in a hard March",
       [](const EditedCase& c) {
         // South of 60 degrees the bound of 5 m applies, so this ice passes by its thickness and
         // not by its latitude.
         c.set({"latitude", "56.0"});
         c.set({"initial_ice_thickness", "2.5"});
       }},
      {"a hypersaline lake, whose brine freezes at -20 deg C",
       [](const EditedCase& c) {
         c.set({"end_day", "10.0"});
         c.set({"ice_formation_temperature", "-20.0"});
       }},
      {"a turbid reservoir, whose measured extinction of 35 /m is read from a file",
       [](const EditedCase& c) {
         c.set({"end_day", "10.0"});
         c.set({"extinction_input_switch", "ON"});
         // Three lines of heading and then the records, as in the other series. Their days, 1 and
         // 20, lie on either side of the end of the run on day 10.
         c.files().write("light_extinction_1.npt",
                         "Light extinction, 1/m\n\n[1] day  [2] water_extinction\n"
                         "     1.0    35.0\n    20.0    35.0\n");
       }},
  };
  for (const Water& water : waters) {
    SCOPED_TRACE(water.what);
    const EditedCase files(example_path("reservoir"));
    water.make(files);
    Abandon user;
    // Checked first because a case that was refused could also lack a warnings file, and would
    // then pass for a sound one.
    EXPECT_EQ(run_model(files.directory(), user).error_text, "");
    // What follows `<<` is evaluated only when the check fails, so hm.wrn is read only when it
    // exists.
    EXPECT_FALSE(files.files().contains("hm.wrn")) << files.files().read("hm.wrn");
  }
}

/// The text of a file as UTF-16, little end first, as an editor saves it: with its mark, or
/// without.
std::string utf16(const std::string& text, bool marked) {
  std::string wide = marked ? "\xFF\xFE" : "";
  // Each character becomes its own byte followed by a zero byte, which is right for ASCII text and
  // not beyond it. The braces pass the two characters as a list, so the zero is kept and does not
  // end a string.
  for (const char c : text) wide.append({c, '\0'});
  return wide;
}

TEST(InputWarnings, InputThatCannotMeanAnythingSoundIsRefusedAtItsPlace) {
  struct Refusal {
    std::string what;
    std::function<void(const EditedCase&)> make;
    std::string error;  ///< the start of the message; empty when the input is sound
  };
  const std::vector<Refusal> refusals{
      {"a profile file with its blocks in the wrong order",
       [](const EditedCase& c) {
         // With a plain temperature in the control file the temperature block is no longer asked
         // for, and the first block of the file is read for DO. Its heading still says
         // temperature, which gives the mismatch away.
         c.set({"initial_temperature", "20.0"});
       },
       "vertical_profile_1.npt, line 3, initial DO: the heading names temperature, but this "
       "block is read for DO"},
      {"a profile block whose heading begins with another quantity, in other words",
       [](const EditedCase& c) {
         c.set({"initial_temperature", "20.0"});
         replace_line(c, "vertical_profile_1.npt", 3, "Initial Temperature, deg C");
       },
       "vertical_profile_1.npt, line 3, initial DO: the heading names temperature"},
      {"profile headings that name other quantities only to describe their own",
       [](const EditedCase& c) {
         replace_line(c, "vertical_profile_1.npt", 3, "Water temperature, deg C");
         // The heading names temperature too, but only after the quantity it belongs to. The
         // control file is left alone here, so each block is read for what it holds and nothing
         // may be refused.
         replace_line(c, "vertical_profile_1.npt", 7,
                      "Dissolved oxygen, probe corrected for temperature");
         replace_line(c, "vertical_profile_1.npt", 11, "Periphyton, group 2, on the sediment");
       },
       ""},
      {"a file-name line left out", [](const EditedCase& c) { replace_line(c, "hm_con.npt", 920); },
       "hm_con.npt, line 920, card \"tributary temperature file\": is blank where the card's "
       "last name is read"},
      {"a file-name line for a tributary that the count leaves out",
       [](const EditedCase& c) {
         replace_line(c, "hm_con.npt", 917, "        tributary_inflow_1.npt\n        river.npt");
       },
       "hm_con.npt, line 918, card \"tributary temperature file\": holds a name where the "
       "card's blank line should stand"},
      {"a control file in UTF-16",
       [](const EditedCase& c) {
         c.files().write("hm_con.npt", utf16(c.files().read("hm_con.npt"), true));
       },
       "hm_con.npt, line 1, opening lines: the file is written in UTF-16"},
      {"a bathymetry file in UTF-16 without its mark",
       [](const EditedCase& c) {
         // Without the mark the encoding has to be known from the bytes themselves, and the
         // message must be the same as for a marked file.
         c.files().write("geometry_1.npt", utf16(c.files().read("geometry_1.npt"), false));
       },
       "geometry_1.npt, line 1, title: the file is written in UTF-16"},
      {"files that begin with the mark of UTF-8",
       [](const EditedCase& c) {
         for (const char* file : {"hm_con.npt", "geometry_1.npt", "vertical_profile_1.npt"}) {
           c.files().write(file, "\xEF\xBB\xBF" + c.files().read(file));
         }
       },
       ""},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.what);
    const EditedCase files(test_data_path("everything"));
    refusal.make(files);
    Abandon user;
    const RunOutcome outcome = run_model(files.directory(), user);
    // An expected text of "" needs its own branch: every string starts with the empty string, so
    // StartsWith would accept any error at all.
    if (refusal.error.empty()) {
      EXPECT_EQ(outcome.error_text, "");
    } else {
      EXPECT_THAT(outcome.error_text, testing::StartsWith(refusal.error));
    }
  }
  // The mark hides no "$" of a bathymetry file of separated values.
  const EditedCase cascade(test_data_path("cascade"));
  cascade.files().write("geometry_2.npt", "\xEF\xBB\xBF" + cascade.files().read("geometry_2.npt"));
  Abandon user;
  EXPECT_EQ(run_model(cascade.directory(), user).error_text, "");
  // Runs the same edited case once more, now for its warnings: the mark must neither stop the run
  // nor be complained of.
  EXPECT_EQ(warnings_of(cascade), "");

  // A line left out of a card that names a file for each of several branches.
  const EditedCase branches(test_data_path("cascade"));
  replace_line(branches, "hm_con.npt", 974);
  EXPECT_THAT(run_model(branches.directory(), user).error_text,
              testing::StartsWith("hm_con.npt, line 976, card \"precipitation file\": is blank "
                                  "where the card's last name is read"));
}

// Inputs close to the mistakes above that are nevertheless right. They keep the checks from
// growing too eager, so a bound that is tightened has to pass here as well.
TEST(InputWarnings, SoundInputsHaveNone) {
  struct Sound {
    std::string what;
    std::function<void(const EditedCase&)> make;
  };
  const std::vector<Sound> inputs{
      {"two records of one day, a jump",
       [](const EditedCase& c) { c.overwrite("branch_inflow_1.npt", 6, 1, " 180.125"); }},
      {"an inflow without oxygen that brings no water",
       [](const EditedCase& c) {
         edit_records(c, "tributary_inflow_1.npt",
                      [](const std::string& line) { return line.substr(0, 8) + "     0.0"; });
         // The switch and the column go together. With the switch alone the records would hold one
         // value more than the file carries, and that has a warning of its own.
         c.overwrite("hm_con.npt", 589, 9, "     OFF");
         // The oxygen is the 23rd constituent of the file.
         edit_records(c, "tributary_concentration_1.npt", [](const std::string& line) {
           // Value 23 starts at position 8 * 23 = 184. The first part keeps the day and 22 values,
           // and the second goes on at 192, after the oxygen.
           return line.substr(0, 8 * 23) + line.substr(8 * 24);
         });
       }},
      {"a column of a constituent that is not simulated, left at -99",
       [](const EditedCase& c) {
         c.overwrite("hm_con.npt", 318, 9, "     OFF");  // SOLIDS2, the 4th value of the file
         edit_records(c, "tributary_concentration_1.npt", [](const std::string& line) {
           // The first 32 characters are the day and three values, so the -99 falls on the fourth.
           // The column stays in the file, so the number of values still fits and the value itself
           // is what is tested.
           return line.substr(0, 32) + "   -99.0" + line.substr(40);
         });
       }},
      {"the foliage, in percent, of a segment whose shade is not computed",
       [](const EditedCase& c) { c.overwrite("shade.npt", 10, 49, "    80.0    30.0"); }},
      {"an inflow of the effluent of a manure lagoon, a leachate or an industry",
       [](const EditedCase& c) {
         // Phosphate, ammonium and the first CBOD.
         edit_records(c, "tributary_concentration_1.npt", [](const std::string& line) {
           // The 16 characters put in at column 41 are values 5 and 6. The next 64 are kept, which
           // are values 7 to 14, and 30000 becomes value 15, in columns 121-128.
           return line.substr(0, 40) + "   150.0  1500.0" + line.substr(56, 64) + " 30000.0" +
                  line.substr(128);
         });
       }},
      {"a wind from the north, 360 degrees, rounded up in radians",
       [](const EditedCase& c) { c.overwrite("meteorological_1.npt", 4, 33, " 6.28319"); }},
      {"a horizon a right angle high, rounded up, where the shade is computed",
       [](const EditedCase& c) { c.overwrite("shade.npt", 5, 81, "  1.5708"); }},
      {"a cooling pond or a shallow tropical pond, at 35 deg C throughout",
       [](const EditedCase& c) {
         // All 12 values are replaced, 9 and 3. At 35 deg C they stay under the 38 from which a
         // whole profile is taken to be in deg F.
         replace_line(c, "vertical_profile_1.npt", 4, "        " + repeated("    35.0", 9));
         replace_line(c, "vertical_profile_1.npt", 5, "        " + repeated("    35.0", 3));
       }},
  };
  for (const Sound& input : inputs) {
    SCOPED_TRACE(input.what);
    const EditedCase files(test_data_path("everything"));
    input.make(files);
    EXPECT_EQ(warnings_of(files), "");
  }
}

// The number of values read for a block depends on the surface layer, and that on the levels and
// layer heights. A mistake in geometry_1.npt therefore shows up as an error in another file, and
// the message has to lead back. Levels and heights are each tried in feet.
TEST(InputWarnings, AProfileThatDoesNotFitNamesTheLevelsAndHeightsThatCountItsLayers) {
  const EditedCase levels(test_data_path("everything"));
  // Levels above the grid put the surface in layer 2, the top one. Segment 7 then asks for layers
  // 2 to 11, 10 values, and the reading runs on into the heading of the next block: "n segmen" is
  // a piece of text read as a number.
  for (const int line : {8, 9}) replace_line(levels, "geometry_1.npt", line, feet);
  Abandon user;
  const std::string level_error = run_model(levels.directory(), user).error_text;
  EXPECT_THAT(level_error,
              testing::StartsWith(
                  "longitudinal_profile_1.npt, line 21, columns 9-16, initial TRACER of segment 7 "
                  "= \"n segmen\": expected a finite number; the block is read as 10 values, one "
                  "for each layer from the surface layer, 2, to the bed of segment 7, layer 11, "
                  "and the surface layer follows from the initial water levels and the layer "
                  "heights of geometry_1.npt, so a level or a height in another unit shifts every "
                  "block\ngeometry_1.npt, line 8, columns 9-16, ELWS of segment 2 = \"  1024.9\": "
                  "lies above the top of the grid at segment 2"));

  const EditedCase heights(test_data_path("everything"));
  // Layers 3.2808 times as high leave the same water in fewer of them. The surface layer becomes
  // 13, which is also the bed of segment 9, so the block is read as a single value.
  replace_line(heights, "geometry_1.npt", 21, repeated("  3.2808", 10));
  replace_line(heights, "geometry_1.npt", 22, repeated("  3.2808", 6));
  EXPECT_THAT(
      run_model(heights.directory(), user).error_text,
      HasSubstr("so it was written for other initial values or switches; the block is "
                "read as 1 value, one for each layer from the surface layer, 13, to the "
                "bed of segment 9, layer 13, and the surface layer follows from the initial "
                "water levels and the layer heights of geometry_1.npt"));
}

// Here the run goes on past the start and fails in its computation. The values that were doubted
// at the start must then come back in hm.err as possible causes.
TEST(InputWarnings, AComputationThatFailsNamesTheValuesBeyondTheirRangeAmongItsCauses) {
  const EditedCase files(test_data_path("everything"));
  edit_records(files, "wind_sheltering.npt", in_percent);
  files.overwrite("shade.npt", 10, 9, "    85.0");
  files.overwrite("vertical_profile_1.npt", 8, 9, "    94.0");
  files.set({"end_day", "180.1"});
  std::ostringstream out;
  std::ostringstream errors;
  // The console runner is used in place of Abandon, because the failure comes only once the steps
  // are computed.
  EXPECT_EQ(run_in_console(files.directory(), out, errors), EXIT_FAILURE);
  const std::string causes = files.files().read("hm.err");
  EXPECT_THAT(causes, HasSubstr("Input values that may be the cause:\n"));
  for (const char* cause :
       {"  shade.npt, line 10, columns 9-16, static_shade_factor = \"    85.0\": the shade factor "
        "is above 1",
        "  wind_sheltering.npt, line 4, columns 9-16, wind_sheltering = \"    80.0\": the wind "
        "sheltering is outside 0 to 3",
        "  vertical_profile_1.npt, line 8, columns 9-16, initial DO = \"    94.0\": the initial "
        "concentration of DO is below 0 or above 29.25 g/m3"}) {
    EXPECT_THAT(causes, HasSubstr(cause));
  }
  // The solids that the wind stirs up give up decimals to stay within the fields of the outputs.
  EXPECT_THAT(files.files().read("hm.wrn"), Not(HasSubstr("too wide for its field")));
}

TEST(InputWarnings, TheCaseAsWrittenHasNoneAndTheConsoleCountsThemAtStart) {
  const EditedCase files(test_data_path("everything"));
  // The counts of the other tests rest on this. If the unedited case had a warning of its own,
  // each count of an edit to it would be off.
  EXPECT_EQ(warnings_of(files), "");

  files.set({"eddy_viscosity_formula_word", "TKE     "});
  files.set({"end_day", "180.1"});
  std::ostringstream out;
  std::ostringstream errors;
  run_in_console(files.directory(), out, errors);
  EXPECT_THAT(errors.str(), HasSubstr("1 warning about the input found at start"));
  // The total is left out when it would only repeat the number found at the start. The next test
  // has a case in which it is printed.
  EXPECT_THAT(errors.str(), Not(HasSubstr("in all")));
  EXPECT_THAT(files.files().read("hm.wrn"), HasSubstr("\"TKE     \""));
}

TEST(InputWarnings, TheConsoleCountsThoseOfASetUpThatFailsAndOfLaterRecords) {
  {
    // The line left out shifts every later table until the file names show it; the warnings
    // explain it.
    const EditedCase files(test_data_path("everything"));
    // The same line is left out as in the table of mistakes above, and the total of 6 is the count
    // expected there.
    replace_line(files, "hm_con.npt", 453);
    std::ostringstream out;
    std::ostringstream errors;
    run_in_console(files.directory(), out, errors);
    EXPECT_THAT(errors.str(), HasSubstr("card \"restart file\": is blank where the card's last "
                                        "name is read"));
    EXPECT_THAT(errors.str(), HasSubstr("6 warnings about the input in all"));
  }
  {
    // A record that the run reads late is read at start as well, and is named once.
    const EditedCase files(test_data_path("everything"));
    // The digits have a blank between them and are read together as 19.64, a plausible
    // temperature, so the run goes on and meets the record again later.
    files.overwrite("meteorological_1.npt", 8, 9, "  1 9.64");
    files.set({"end_day", "180.6"});
    std::ostringstream out;
    std::ostringstream errors;
    run_in_console(files.directory(), out, errors);
    EXPECT_THAT(errors.str(), HasSubstr("1 warning about the input found at start"));
    EXPECT_THAT(errors.str(), Not(HasSubstr("in all")));
    // The whole file is compared, not a part of it, which proves that the second reading of the
    // record added nothing.
    EXPECT_EQ(files.files().read("hm.wrn"),
              "meteorological_1.npt, line 8, columns 9-16, air_temperature = \"  1 9.64\": the "
              "digits are broken by blanks, and read together as 19.64\n");
  }
}

TEST(InputWarnings, ARecordThatCannotBeReadEndsTheRunAtStartAndLeavesTheLastResults) {
  const EditedCase files(test_data_path("everything"));
  // A comma for the decimal point, in a record that the run would reach near its end.
  files.overwrite("branch_inflow_1.npt", 204, 9, "    1,89");
  const std::string earlier = "the results of the run before\n";
  // Stands in for the output of an earlier run. Finding it unchanged at the end shows that the run
  // stopped before it opened its output files for writing.
  files.files().write("snapshot_1.opt", earlier);
  std::ostringstream out;
  std::ostringstream errors;
  EXPECT_EQ(run_in_console(files.directory(), out, errors), EXIT_FAILURE);
  EXPECT_THAT(errors.str(), HasSubstr("branch_inflow_1.npt, line 204, columns 9-16, flow = "
                                      "\"    1,89\": expected a finite number"));
  // Neither the message of a run under way nor a line of progress may appear, so the bad record
  // was found before the first step and not when the run reached its day.
  EXPECT_THAT(errors.str(), Not(HasSubstr("the run is at")));
  EXPECT_THAT(out.str(), Not(HasSubstr("JDAY")));
  EXPECT_EQ(files.files().read("snapshot_1.opt"), earlier);
}

}  // namespace
}  // namespace pelmaridon
