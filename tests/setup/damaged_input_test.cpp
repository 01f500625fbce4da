/*
 * Damages the input of stored cases and checks that the reader refuses it with a message that
 * leads to the spot, or accepts it where the run does not suffer. For the control file,
 * expect_refusals runs tables of edits and compares the place, the field with its text, and the
 * reason. The later tests remove, shorten or overwrite other files, such as the bathymetry and the
 * name table. Harmless damage is listed beside the harmful kind, since refusing too much would
 * shut out stored cases that run.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures/edited_case.hpp"
#include "fixtures/error_message.hpp"
#include "fixtures/paths.hpp"
#include "setup/read_model_setup.hpp"

namespace pelmaridon {
namespace {

using testing::AllOf;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

// Gives "no error" when the reading succeeds, which the harmless cases are compared with.
std::string error_of(const EditedCase& copy) {
  return error_message([&] { read_model_setup(copy.directory()); });
}

/// Edits of the control file, of which the last is to be blamed, at the place given.
struct Damage {
  // The order matters: earlier edits only prepare the ground, for example by raising a count so
  // that the damaged entry is in use.
  std::vector<FieldEdit> edits;
  // Continues the text "hm_con.npt, line ", so it begins with the bare line number and ends with
  // the columns.
  std::string place;
  // A telling part of the reason, not the whole sentence.
  std::string reason;
};

// Reads a new copy for each damage, so the rows do not influence one another. The list of edits
// must not be empty, since its last entry is the one to be blamed.
void expect_refusals(std::string_view name, const std::vector<Damage>& damages) {
  for (const auto& [edits, place, reason] : damages) {
    const FieldEdit& blamed = edits.back();
    // The message quotes the field right-justified in eight characters, so "16." is expected after
    // five blanks. The text must have at most eight characters, because the subtraction is
    // unsigned.
    const std::string text = std::string(8 - blamed.text.size(), ' ') + blamed.text;
    EXPECT_THAT(error_of(EditedCase(test_data_path(name), edits)),
                AllOf(StartsWith("hm_con.npt, line " + place + ", card \""),
                      HasSubstr(", " + blamed.field + " = \"" + text + "\": "), HasSubstr(reason)));
  }
}

// The one place where a control file message is compared as a whole. The decimal comma must be
// refused, and not read as a 0 with something after it.
TEST(DamagedControlFile, TheMessageNamesFileLineColumnsCardFieldAndText) {
  EXPECT_EQ(error_of(EditedCase(test_data_path("everything"), {{"ice_albedo", "0,4"}})),
            "hm_con.npt, line 67, columns 25-32, card \"ice cover\", ice_albedo = \"     0,4\": "
            "expected a finite number");
}

TEST(DamagedControlFile, CountsAndTimeSteps) {
  // Some rows need two edits. The second max_time_steps entry counts only once the schedule count
  // is 2. A blank wind_roughness_height becomes 0.001, so a measurement height of 0.001 is not
  // above it. Counts that are too large are refused for the memory they would need, before the run
  // begins.
  expect_refusals(
      "everything",
      {
          {{{"waterbody_count", ""}}, "16, columns 9-16", "at least 1"},
          {{{"layer_count", "16."}}, "16, columns 33-40", "whole number"},
          {{{"layer_count", "2"}}, "16, columns 33-40", "at least 3"},
          {{{"segment_count", "99999"}, {"layer_count", "99999999"}},
           "16, columns 33-40",
           "memory"},
          {{{"gate_count", "-1"}}, "19, columns 41-48", "negative"},
          {{{"zooplankton_group_count", "99999999"}}, "22, columns 57-64", "memory"},
          {{{"start_day", "NaN"}}, "28, columns 9-16", "finite"},
          {{{"end_day", "1E30"}}, "28, columns 17-24", "100 million days"},
          {{{"time_step_schedule_count", "0"}}, "31, columns 9-16", "at least 1"},
          {{{"time_step_schedule_count", "4"}}, "31, columns 9-16", "max_output_dates, which is 3"},
          {{{"max_time_steps", "0.0"}}, "37, columns 9-16", "above 0"},
          {{{"time_step_schedule_count", "2"}, {"max_time_steps", "", 1, 2}},
           "37, columns 17-24",
           "above 0"},
          {{{"time_step_fractions", "-0.5"}}, "40, columns 9-16", "above 0"},
          {{{"wind_roughness_height", ""}, {"wind_measurement_height", "0.001"}},
           "64, columns 73-80",
           "above wind_roughness_height"},
          {{{"structure_count", "4"}}, "79, columns 9-16", "structure_slots_per_branch"},
      });
}

TEST(DamagedControlFile, BranchesAndWhatStandsInThem) {
  expect_refusals(
      "cascade",
      {
          {{{"branch_upstream_segment", "1"}}, "48, columns 9-16", "boundary segment"},
          {{{"branch_downstream_segment", "23", 2}}, "49, columns 17-24", "must not come before"},
          {{{"branch_downstream_segment", "54", 3}}, "50, columns 17-24", "boundary segment"},
          {{{"branch_upstream_segment", "23", 2}, {"branch_downstream_segment", "35", 2}},
           "49, columns 17-24",
           "overlaps branch 1"},
          {{{"branch_upstream_head_segment", "22", 2}}, "49, columns 25-32", "segment of a branch"},
          {{{"branch_upstream_head_segment", "-34", 3}}, "50, columns 25-32", "last segment"},
          {{{"branch_downstream_head_segment", "-35"}}, "48, columns 33-40", "must be 0, -1 or"},
          {{{"waterbody_first_branch", "0"}}, "53, columns 33-40", "no such branch"},
          {{{"waterbody_first_branch", "1", 2}, {"waterbody_last_branch", "2", 2}},
           "54, columns 41-48",
           "branch 1 belongs to another waterbody"},
          {{{"waterbody_downstream_branch", "2"}}, "53, columns 49-56", "sloping waterbody"},
          {{{"pipe_upstream_segment", "0"}}, "138, columns 9-16", "segment of a branch"},
          {{{"pipe_length", ""}}, "138, columns 49-56", "above 0"},
          {{{"spillway_downstream_segment", "54", 2}}, "148, columns 17-24", "segment of a branch"},
          {{{"blocked_cell_count", "1"}, {"blocked_cell_segment", "55"}},
           "184, columns 9-16",
           "no such segment"},
          {{{"IWD", "36"}}, "196, columns 9-16", "segment of a branch"},
      });
}

TEST(DamagedControlFile, OutputLists) {
  expect_refusals(
      "everything",
      {
          {{{"snapshot_date_count", "4"}}, "201, columns 17-24", "max_output_dates"},
          {{{"snapshot_segment_count", "13"}}, "201, columns 25-32", "segment_count, which is 12"},
          {{{"snapshot_segments", "13", 2}}, "211, columns 9-16", "no branch"},
          // The tables of fluxes use the same list.
          {{{"snapshot_switch", "OFF"}, {"snapshot_segments", "0"}},
           "210, columns 9-16",
           "no branch"},
          {{{"profile_segments", "-6"}}, "232, columns 9-16", "no branch"},
          {{{"spreadsheet_segments", "", 1, 9}}, "244, columns 73-80", "no branch"},
          {{{"time_series_segment_count", "-1"}}, "275, columns 25-32", "negative"},
          {{{"time_series_segments", "13", 1, 3}}, "284, columns 25-32", "no branch"},
          {{{"time_series_depths", "-0.5"}}, "287, columns 9-16", "no such layer"},
          {{{"time_series_depths", "-17"}}, "287, columns 9-16", "no such layer"},
          {{{"withdrawal_output_segments", "99"}}, "299, columns 9-16", "no branch"},
      });
}

// Stored files carry junk in the entries that their runs do not use.
TEST(DamagedControlFile, WhatTheRunSurvivesIsNotRefused) {
  // The edits of one row apply together, and some are harmless only in company. A pipe without a
  // length is refused above but passes beside a pipe_diameter of 0, and a wind_measurement_height
  // of 0 passes because the wind is off. A blocked cell may reach beyond the layers, though its
  // segment must exist.
  const std::vector<std::vector<FieldEdit>> harmless{
      {{"time_step_schedule_count", "2"}, {"time_step_schedule_days", "171", 1, 2}},
      {{"waterbody_downstream_branch", "0", 2}},
      {{"wind_off_word", "OFF"}, {"wind_measurement_height", "0"}},
      {{"structure_top_layer", "-3", 2}, {"structure_bottom_layer", "99", 2}},
      {{"structure_elevation", "junk"}, {"ITR", "junk"}},
      {{"withdrawal_bottom_layer", "99"}, {"gate_upstream_top_layer", "0"}},
      {{"pump_downstream_segment", "-7"}},
      {{"pipe_diameter", "0"}, {"pipe_length", "0"}},
      {{"blocked_cell_count", "1"},
       {"blocked_cell_segment", "30"},
       {"blocked_cell_top_layer", "-4"},
       {"blocked_cell_bottom_layer", "99"}},
      {{"profile_segment_count", "1"}, {"profile_segments", "99"}},
      {{"time_series_output_switch", "OFF"},
       {"time_series_segments", "0"},
       {"time_series_depths", "-99"}},
      {{"time_series_segments", "22"}, {"time_series_depths", "500"}},
      {{"algal_growth_coefficient", "junk"}},
      {{"restart_file_name", ""}},
  };
  for (const std::vector<FieldEdit>& edits : harmless) {
    EXPECT_EQ(error_of(EditedCase(test_data_path("cascade"), edits)), "no error");
  }
}

TEST(DamagedFiles, ANeededNameThatLeadsNowhereIsBlamedOnItsLine) {
  const std::string everything = test_data_path("everything");
  // A file name has the whole of columns 9 to 80 and is quoted without padding, unlike the fields
  // of eight characters.
  EXPECT_THAT(error_of(EditedCase(everything, {{"geometry_file_name", "geometry_9.npt"}})),
              AllOf(StartsWith("hm_con.npt, line 890, columns 9-80, card \"geometry file\", "
                               "geometry_file_name = \"geometry_9.npt\""),
                    EndsWith("the file does not exist")));
  // The 72 blanks fill the field, so nothing of the stored name is left behind them.
  EXPECT_THAT(
      error_of(EditedCase(everything, {{"geometry_file_name", std::string(72, ' ')}})),
      AllOf(StartsWith("hm_con.npt, line 890, columns 9-80"), EndsWith("must name a file")));

  // The complaint about graph.npt names the file itself, with no line of the control file to go
  // with it.
  const EditedCase copy(everything);
  copy.remove("graph.npt");
  EXPECT_EQ(error_of(copy), "graph.npt: the file does not exist");
}

TEST(DamagedFiles, AnEarlyEndSaysWhatWasDue) {
  struct Cut {
    const char* file;
    // The number of lines kept, so the reader is expected to fail on the line after them.
    int lines;
    // What the reader was about to read: a card, a field of the bathymetry or an entry of the name
    // table.
    std::string due;
  };
  for (const auto& [file, lines, due] : {
           Cut{"hm_con.npt", 0, "opening lines"},
           Cut{"hm_con.npt", 210, "card \"snapshot segments\""},
           Cut{"HM_con_anc.npt", 10, "opening lines"},
           Cut{"HM_con_anc.npt", 30, "card \"auxiliary file\""},
           Cut{"geometry_1.npt", 28, "geometry_width of segment 2 in layer 11"},
           Cut{"graph.npt", 80, "derived variable 23"},
       }) {
    // A new copy for each cut, since keep_lines shortens the file for good.
    const EditedCase copy(test_data_path("everything"));
    copy.keep_lines(file, lines);
    EXPECT_EQ(error_of(copy), std::string(file) + ", line " + std::to_string(lines + 1) + ", " +
                                  due + ": unexpected end of file");
  }
}

TEST(DamagedFiles, BathymetryNameTableAndAncillaryFile) {
  struct Case {
    const char* name;
    const char* file;
    // Line and column count from 1, as they do in the messages.
    int line;
    int column;
    // Replaces as many characters as it has, so it is padded to the width of the field where old
    // digits would otherwise remain.
    std::string text;
    std::string message;  ///< after the file and the line; empty when the damage is harmless
  };
  const std::vector<Case> cases{
      {"everything", "geometry_1.npt", 4, 9, "     0.0",
       R"(columns 9-16, segment_length of segment 2 = "     0.0": must be above 0)"},
      {"everything", "geometry_1.npt", 4, 1, "     0.0", ""},
      {"everything", "geometry_1.npt", 9, 1, "   312,4",
       R"(columns 1-8, ELWS of segment 11 = "   312,4": expected a finite number)"},
      {"everything", "geometry_1.npt", 21, 33, "    -1.0",
       R"(columns 33-40, waterbody_layer_height of layer 15 = "    -1.0": must be above 0)"},
      {"everything", "geometry_1.npt", 21, 41, "     0.0", ""},
      {"everything", "geometry_1.npt", 28, 9, "        ",
       R"(columns 9-16, geometry_width of segment 2 in layer 2 = "        ": must be above 0)"},
      {"everything", "geometry_1.npt", 65, 41, "    50.0",
       R"(columns 41-48, geometry_width of segment 11 in layer 16 = "    50.0": must be 0)"},
      {"everything", "geometry_1.npt", 61, 41, "    50.0", ""},  // under a layer without width
      {"cascade", "geometry_2.npt", 3, 22, "-60.0",
       R"(columns 22-26, segment_length of segment 24 = "-60.0": must be above 0)"},
      {"cascade", "geometry_2.npt", 9, 9, "1o7.0",
       R"(columns 9-13, geometry_width of segment 24 in layer 2 = "1o7.0": expected a finite)"},
      {"everything", "graph.npt", 5, 45, "(%s%n)   ",
       R"m(columns 45-53, hydrodynamic variable 2, print format = "(%s%n)   ": expected a print)m"},
      {"everything", "graph.npt", 21, 45, "(F11.3)  ",
       R"m(columns 45-53, constituent 1, print format = "(F11.3)  ": a printed value has 10)m"},
      {"everything", "graph.npt", 81, 54, "     one",
       R"(columns 54-61, derived variable 23, scale = "     one": expected a finite number)"},
      {"cascade", "graph.npt", 8, 45, "kg/m^3   ", ""},   // density is not printed
      {"cascade", "graph.npt", 21, 45, "g/m^3    ", ""},  // dissolved solids are not simulated
      {"everything", "HM_con_anc.npt", 19, 17, "       4",
       R"(columns 17-24, card "auxiliary output", aux_output_date_count = "       4": must not)"},
      {"everything", "HM_con_anc.npt", 28, 17, "      13",
       R"(columns 17-24, card "auxiliary segments", aux_output_segments = "      13": lies in no)"},
  };
  for (const Case& c : cases) {
    const EditedCase copy(test_data_path(c.name));
    copy.overwrite(c.file, c.line, c.column, c.text);
    const std::string place = std::string(c.file) + ", line " + std::to_string(c.line) + ", ";
    // An empty message stands for a reading without error. The others are compared from the start
    // only, so the table may break them off in the middle of a sentence.
    EXPECT_THAT(error_of(copy), StartsWith(c.message.empty() ? "no error" : place + c.message));
  }
}

}  // namespace
}  // namespace pelmaridon
