/*
 * Checks how the input files of a run become the flows, weather and settings of the model as its
 * day advances. The fixture writes small files into a scratch directory and puts their names into
 * the model; a test adds or replaces some, then calls `open_at`, which builds the series from
 * them, and `advance_to`, which brings the model up to a later day. What decides which files are
 * read, such as switches and constituent lists, is therefore set before opening. Later tests open
 * runs whose files end too early, begin too late or hold a bad number, and check the messages.
 */
#include "boundary/boundary_inputs.hpp"

#include <cmath>
#include <iomanip>
#include <optional>
#include <sstream>

#include <gmock/gmock.h>

#include "fixtures/error_message.hpp"
#include "fixtures/scratch_directory.hpp"

namespace pelmaridon {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using Lines = std::vector<std::vector<double>>;

/// One branch of segments 2 to 4, with one of each kind of outlet, and the files that every run
/// has.
class BoundaryInputsTest : public testing::Test {
 protected:
  // Leaves a model that can be opened as it stands. The records that hold only day 99 close their
  // series, so that a test can run on without reaching the end of a file.
  BoundaryInputsTest() {
    waterbody.waterbody_first_branch = waterbody.waterbody_last_branch = branch.waterbody = 1;
    waterbody.wind_measurement_height = 10.0;
    waterbody.wind_roughness_height = 0.001;
    branch.branch_upstream_segment = branch.CUS = 2;
    branch.branch_downstream_segment = 4;

    // Each value tells its column; the densities and the horizon in hundredths, as shares and
    // angles in radians.
    std::vector<double> shade_line(30);
    // Column 6 holds 0.06 and column 27 holds 0.27, so a value read from the wrong column shows
    // which one it was. The five lines stand for segments 1 to 5; the -1 put into the third makes
    // the shade of segment 3 dynamic, where the 1 of the others is a fixed shade.
    for (int n = 0; n < 30; ++n) shade_line[n] = n >= 6 && n <= 27 ? n / 100.0 : n;
    Lines shade(5, shade_line);
    shade[2][1] = -1;
    model.files.shade_file_name = write("shade", shade);
    model.files.wind_sheltering_file_name =
        write("shelter", {{0, 1, 1, 0.5, 1, 1}, {3, 1, 1, 0.25, 1, 1}, {99}});
    waterbody.files.meteorological_file_name =
        write("weather", {{0, 10, 5, 4, 1, 2, 500}, {8, 18, 9, 8, 2, 6, 100}, {99}});
    model.files.withdrawal_flow_file_name = write("withdrawals", {{0, 1, 2}, {10, 11, 12}, {99}});
    model.tributaries(1).files = inflow_files("tributary", 20, {});
    model.files.gate_file_name = write("gates", {{0, 0.5, 90}, {10, 1.5, 80}, {99}});
  }

  std::string write(const std::string& name, const Lines& lines, const std::string& line_2 = "") {
    std::ostringstream text;
    text << "title\n" << line_2 << "\ncolumns\n";
    for (const auto& line : lines) {
      // The width holds for one value only and has to be set again for each. It puts the day into
      // columns 1-8 and the first value into columns 9-16.
      for (const double value : line) text << std::setw(8) << value;
      text << '\n';
    }
    scratch.write(name, text.str());
    return name;
  }

  /// Flow, temperature and two concentrations that start at `first`, + 1, + 2 and + 3, and each
  /// rise by 1 a day.
  InflowFiles inflow_files(const std::string& name, double first, std::vector<int> constituents) {
    // The second records fall on days 10, 20 and 40, so the three files come due apart from each
    // other. On day 2.5 a flow that starts at 20 is 22.5, and its temperature 23.5.
    return {
        .flow_file_name = write(name + "_flow", {{0, first}, {10, first + 10}, {99}}),
        .temperature_file_name = write(name + "_heat", {{0, first + 1}, {20, first + 21}, {99}}),
        .concentration_file_name =
            write(name + "_load", {{0, first + 2, first + 3}, {40, first + 42, first + 43}, {99}}),
        .constituent_list = std::move(constituents),
        .interpolate_on = true,
    };
  }

  // Gives every kind of inflow its own range of numbers, from 20, 30, 40 and 50, and a different
  // pair of constituents, so that a mixed-up file or column cannot pass. The second outlet and the
  // second withdrawal interpolate, the first ones step. Call it before `open_at`.
  void add_branch_flows() {
    model.options.constituents_active = true;
    branch.upstream.flow_boundary = branch.downstream.flow_boundary = true;
    waterbody.precipitation_on = inputs.distributed_tributary_on = true;
    model.tributaries(1).files.constituent_list = {1, 4};
    inputs.inflow_files = inflow_files("inflow", 30, {2, 3});
    inputs.distributed_tributary_files = inflow_files("distributed", 40, {3, 4});
    inputs.precipitation_files = inflow_files("rain", 50, {1, 2});
    inputs.branch_outflow_file_name = write("outflow", {{0, 3, 4}, {10, 13, 14}, {99}});
    branch.structure_count = 2;
    branch.outlets = List<OutletStructure>(3);
    branch.outlets(2).structure_interpolate = model.withdrawals(2).interpolate_withdrawal_on = true;
  }

  void open_at(double day) {
    model.time.JDAY = day;
    // Replaces the series of an earlier opening. If building the new one throws, `series` is left
    // empty.
    series.emplace(model, scratch.directory());
  }
  void advance_to(double day) {
    // The series takes the day from the model, so the day is set first.
    model.time.JDAY = day;
    series->advance_to(model);
  }

  /// Up to the last step that is sure to begin before the end, the series that opened run soundly.
  void expect_sound_run_to(double end_day, const char* what) {
    // Nothing was opened; the caller's check of the message has already reported that.
    if (!series) return;
    EXPECT_NO_THROW({
      advance_to(20.0);
      advance_to(end_day - 2 * second);
    }) << what;
  }

  static constexpr double second = 1.0 / 86400;

  ScratchDirectory scratch;
  Model model = make_model({.waterbody_count = 1,
                            .branch_count = 1,
                            .segment_count = 5,
                            .layer_count = 6,
                            .tributary_count = 1,
                            .withdrawal_count = 2,
                            .gate_count = 2,
                            .pipe_count = 2,
                            .pump_count = 2});
  // These refer to parts of `model` and must stay below it, since members are initialised in the
  // order of their declaration.
  Waterbody& waterbody = model.waterbodies(1);
  MeteorologyInputs& weather = waterbody.meteorology;
  Branch& branch = model.branches(1);
  BranchBoundaryInputs& inputs = branch.inputs;
  std::optional<BoundaryInputs> series;
};

TEST_F(BoundaryInputsTest, EveryFlowFollowsItsOwnFile) {
  add_branch_flows();
  open_at(0.0);
  advance_to(2.5);

  const Tributary& tributary = model.tributaries(1);
  const Stream& inflow = inputs.inflow_specified;
  EXPECT_THAT((std::array{tributary.QTR, tributary.TTR, tributary.CTR(1), tributary.CTR(4)}),
              ElementsAre(22.5, 23.5, 24.5, 25.5));
  EXPECT_THAT((std::array{inflow.flow, inflow.temperature, inflow.concentration(1),
                          inflow.concentration(2), inflow.concentration(3)}),
              ElementsAre(32.5, 33.5, 0, 34.5, 35.5));
  EXPECT_THAT((std::array{inputs.QDTR, inputs.TDTR, inputs.CDT(3), inputs.CDT(4)}),
              ElementsAre(42.5, 43.5, 44.5, 45.5));
  EXPECT_THAT((std::array{inputs.PR, inputs.precipitation_temperature,
                          inputs.precipitation_concentration(2)}),
              ElementsAre(50, 51, 53))
      << "precipitation is never interpolated";
  // The first outlet and the first withdrawal keep the 3 and 1 of day 0. The second ones are a
  // quarter of the way to day 10: 4 + 2.5 = 6.5 and 2 + 2.5 = 4.5.
  EXPECT_THAT((std::array{branch.outlets(1).QSTR, branch.outlets(2).QSTR, model.withdrawals(1).QWD,
                          model.withdrawals(2).QWD}),
              ElementsAre(3, 6.5, 1, 4.5));
}

TEST_F(BoundaryInputsTest, BlendedFlowsStandUntilTheirSeriesMoves) {
  add_branch_flows();
  open_at(0.0);
  // None of the flow files holds -1, so a flow that is still -1 later has not been written again.
  branch.outlets(1).QSTR = branch.outlets(2).QSTR = model.withdrawals(1).QWD = -1;

  // Day 8 brings a weather record, but none for the outlets or withdrawals. The stepped flows keep
  // their -1 while `input_flow` still tells what the file says; the interpolated outlet is worked
  // out anew as 4 + 9 = 13.
  advance_to(9.0);  // past a record of the weather
  EXPECT_THAT((std::array{branch.outlets(1).QSTR, branch.outlets(1).input_flow,
                          branch.outlets(2).QSTR, branch.outlets(2).input_flow,
                          model.withdrawals(1).QWD, model.withdrawals(1).input_flow}),
              ElementsAre(-1, 3, 13, 13, -1, 1));
  // Now the files' own second records come due and overwrite the -1.
  advance_to(10.0);
  EXPECT_EQ(branch.outlets(1).QSTR, 13);
  EXPECT_EQ(model.withdrawals(1).QWD, 11);
}

TEST_F(BoundaryInputsTest, ALateStartFindsTheRecordsInForce) {
  add_branch_flows();
  open_at(25.0);
  // On opening, the values are those of the last record passed: the concentration is the 32 of day
  // 0, not the 57 that interpolation to day 25 would give. The next record is that of the
  // concentrations on day 40.
  EXPECT_THAT((std::array{branch.flows.QIN, branch.flows.TIN, branch.flows.CIN(2),
                          branch.outlets(2).QSTR, weather.TAIR, model.time.next_input_day}),
              ElementsAre(40, 51, 32, 14, 18, 40));
}

TEST_F(BoundaryInputsTest, WeatherAndTheWindAtTwoMetres) {
  waterbody.interpolate_meteorology_on = waterbody.heat.solar_radiation_read = true;
  // The logarithmic wind profile carries the speed from 10 m down to 2 m over a roughness of 0.001
  // m: ln(2 / 0.001) / ln(10 / 0.001), about 0.825.
  const double profile = std::log(2000.0) / std::log(10000.0);
  open_at(0.0);
  // The sheltering has a record on day 3, yet the next input day is that of the weather.
  EXPECT_EQ(model.time.next_input_day, 8.0) << "sheltering does not cut a step";

  advance_to(4.0);
  EXPECT_THAT(
      (std::array{weather.TAIR, weather.TDEW, weather.wind_speed, weather.PHI, weather.CLOUD}),
      ElementsAre(14, 7, 6, 1.5, 4));
  EXPECT_DOUBLE_EQ(weather.SRON, 0.94 * 300);
  // The segment takes the wind of the record in force, 4, not the interpolated 6. Its sheltering
  // is still the 0.5 of day 0, although day 3 has passed, because no other series has come due
  // since.
  EXPECT_DOUBLE_EQ(model.wind.segment_wind_speed(3), 4 * 0.5 * profile);

  advance_to(8.0);
  // The weather record of day 8 also brings the sheltering up to date, to the 0.25 of day 3.
  // Segment 4 has a factor of 1.
  EXPECT_DOUBLE_EQ(model.wind.segment_wind_speed(3), 8 * 0.25 * profile);
  EXPECT_DOUBLE_EQ(model.wind.segment_wind_speed(4), 8 * profile);
}

TEST_F(BoundaryInputsTest, ExtinctionReachesTheCellsAndWaitsAtItsNextRecord) {
  waterbody.light.extinction_input_on = waterbody.light.interpolate_extinction_on = true;
  waterbody.files.light_extinction_file_name = write("light", {{0, 1}, {2, 0.5}, {14, 2}, {99}});
  open_at(0.0);
  // Day 1 lies halfway from 1 to 0.5. The step to day 7 passes the record of day 2 and stops at
  // its 0.5, where interpolation would give 1.125; the following step, to day 8, interpolates
  // again: 0.5 + 1.5 * 6 / 12 = 1.25.
  for (const auto& [day, extinction] : {std::pair{1.0, 0.75}, {7.0, 0.5}, {8.0, 1.25}}) {
    advance_to(day);
    EXPECT_EQ(model.heat.EXT(2, 2), extinction) << "day " << day;
    EXPECT_EQ(model.heat.EXT(5, 4), extinction) << "day " << day;
  }
}

TEST_F(BoundaryInputsTest, SwitchedOffInputsStayZero) {
  add_branch_flows();
  waterbody.interpolate_meteorology_on = waterbody.heat.solar_radiation_read = true;
  waterbody.flows_off = waterbody.structure_outflows_off = waterbody.wind_off =
      waterbody.heat.heat_exchange_off = true;
  open_at(0.0);
  advance_to(12.0);
  EXPECT_THAT((std::array{branch.flows.QIN, inputs.inflow_specified.flow, inputs.QDTR, inputs.PR,
                          model.tributaries(1).QTR, model.withdrawals(2).QWD,
                          branch.outlets(2).QSTR, branch.outlets(2).input_flow, weather.wind_speed,
                          model.wind.segment_wind_speed(3), weather.SRON}),
              testing::Each(0.0));
  // The switches stop the flows, not the reading of what goes with them: the temperature still
  // rises from 31 to 31 + 12 = 43.
  EXPECT_EQ(inputs.inflow_specified.temperature, 43);
}

TEST_F(BoundaryInputsTest, HeadProfilesKeepTheirLengthAndLeaveOutTheAge) {
  model.options.constituents_active = inputs.interpolate_head_boundary_on = true;
  activate_constituents(model, {1, 2, 4});
  // This label makes constituent 2 the water's age, which has no line in the concentration file.
  // Each day there has two lines, for constituents 1 and 4.
  model.labels.constituents(2).label = "     AGE";
  // With layers 2 and 3 wet at the opening, a profile has two values, and the 77 further along its
  // line is not taken.
  model.grid.segment_bottom_layer(4) = 3;
  BranchEnd& head = branch.downstream;
  head.external_head = true;
  head.elevation_file_name = write("level", {{0, 100}, {2, 101}, {6, 103}});
  head.temperature_file_name = write("heat", {{0, 9, 9}, {2, 20, 10}, {6, 24, 14, 77}});
  head.concentration_file_name =
      write("load", {{0, 9, 9}, {0, 9, 9}, {2, 1, 2}, {2, 3, 4}, {5, 5, 6}, {6, 7, 8}});
  open_at(0.0);

  // A bottom that moves after the opening must not change how many values are read.
  model.grid.segment_bottom_layer(4) = 4;
  advance_to(4.0);
  EXPECT_EQ(head.elevation, 102);
  // Day 4 lies halfway between days 2 and 6: (20 + 24) / 2 = 22 and (10 + 14) / 2 = 12. The last
  // value read also fills the layers below it. The concentrations go by the day of the second line
  // of a pair, 6 and not 5, so the first value of constituent 1 is (1 + 5) / 2 = 3.
  EXPECT_THAT(std::span(head.temperature), ElementsAre(0, 22, 12, 12, 12, 0));
  EXPECT_THAT(
      (std::array{head.concentration(2, 1), head.concentration(5, 1), head.concentration(2, 2),
                  head.concentration(2, 4), head.concentration(3, 4)}),
      ElementsAre(3, 4, 0, 5, 6));

  activate_constituents(model, {2});
  head.concentration_file_name = "absent";
  EXPECT_NO_THROW(open_at(0.0)) << "the age alone needs no file";
}

TEST_F(BoundaryInputsTest, GatesPipesAndPumps) {
  HydraulicStructures& structures = model.structures;
  Gate& lifted = structures.gates(1);
  Gate& moving_sill = structures.gates(2);
  moving_sill.gate_control = GateControl::sill_elevation;
  moving_sill.gate_interpolate = structures.pipes(2).pipe_dynamic_on =
      structures.pumps(2).pump_dynamic_on = true;
  // The elevations in the second heading line go with the gates by position. Only the second gate,
  // whose sill moves, takes its 75; the first keeps 0.
  write("gates", {{0, 0.5, 90}, {10, 1.5, 80}}, "EGT2ELEV    70.0    75.0");
  write("dynpipe.npt", {{0, 1, 1}, {1, 0.5, 0.25}, {99}});
  write("dynpump2.npt", {{0, 1, 1, 1, 1}, {2, 91, 95, 93, 7}, {6}});
  open_at(0.0);
  // One step from day 0 to day 5 must catch up with the pipe's record of day 1 and the pump's of
  // day 2. The sill is halfway from 90 to 80, at 85, while the gate that does not interpolate
  // keeps its 0.5.
  advance_to(5.0);

  EXPECT_THAT((std::array{lifted.gate_opening, lifted.gate_sill_elevation,
                          lifted.gate_egt2_elevation, lifted.free_orifice.opening_exponent}),
              ElementsAre(0.5, 0, 0, 0));
  EXPECT_THAT(
      (std::array{moving_sill.gate_opening, moving_sill.gate_sill_elevation,
                  moving_sill.gate_egt2_elevation, moving_sill.submerged_orifice.opening_exponent}),
      ElementsAre(1, 85, 75, 1));
  // The pipes share a file with a column for each, and this is the second; the pump reads a file
  // with its own number in the name.
  EXPECT_EQ(structures.pipes(2).pipe_dynamic_factor, 0.25);
  const Pump& pump = structures.pumps(2);
  EXPECT_THAT((std::array{pump.pump_centreline_elevation, pump.pump_on_elevation,
                          pump.pump_off_elevation, pump.pump_flow}),
              ElementsAre(91, 95, 93, 7));
  // The pump's closing record on day 6 comes before the weather's on day 8.
  EXPECT_EQ(model.time.next_input_day, 6.0);
}

TEST_F(BoundaryInputsTest, ShadeColumns) {
  open_at(0.0);
  const SegmentShade& shade = model.heat.shade(3);
  EXPECT_TRUE(shade.dynamic_shading);
  EXPECT_FALSE(model.heat.shade(4).dynamic_shading);
  EXPECT_EQ(model.heat.SHADE(4), 1);
  // The expected numbers are the column positions. The topographic angles fill columns 10 to 27,
  // which makes 18 of them.
  EXPECT_THAT(
      (std::array{shade.left_bank_tree_top_elevation, shade.right_bank_tree_top_elevation,
                  shade.left_bank_distance, shade.right_bank_distance,
                  shade.left_bank_density_window, shade.left_bank_density,
                  shade.right_bank_density_window, shade.right_bank_density,
                  shade.topographic_shade_angle.front(), shade.topographic_shade_angle.back(),
                  shade.density_window_start_day, shade.density_window_end_day}),
      ElementsAre(2, 3, 4, 5, 0.06, 0.07, 0.08, 0.09, 0.1, 0.27, 28, 29));
}

TEST_F(BoundaryInputsTest, OnlyAnInflowOfItsOwnNeedsFiles) {
  branch.upstream.flow_boundary = true;
  inputs.inflow_files.flow_file_name = "absent.npt";
  EXPECT_THAT(error_message([&] { open_at(0.0); }), HasSubstr("absent.npt"));
  // An upstream end that is joined to another branch does not open an inflow file, so the absent
  // one no longer matters.
  branch.branch_upstream_joined = true;
  EXPECT_NO_THROW(open_at(0.0));
}

TEST_F(BoundaryInputsTest, SeriesThatWouldCertainlyRunOutAreAllRefusedAtTheStart) {
  // Without the light extinction and the sheltering, the last records that come due before day 90
  // are the tributary temperature's, on day 20.
  const std::vector<std::string> pacing{"weather", "withdrawals", "tributary_flow",
                                        "tributary_heat", "gates"};
  struct Case {
    const char* what;
    double end_day;
    std::vector<double> shelter_days;
    // Files that the message must name; if there are none, the opening must succeed.
    std::vector<std::string> refused;
    Lines gates = {{0, 0.5, 90}, {10, 1.5, 80}, {99}};
  };
  // The sheltering is read only when another series has a record due. Up to day 90 that last
  // happens on day 20, so sheltering to day 50 is enough and sheltering to day 15 is not.
  for (const Case& c : std::vector<Case>{
           {"a last record on the end day is enough", 99, {0, 3, 99}, {}},
           {"a step may or may not reach a record in the last second", 99 + second, {0, 3, 99}, {}},
           {"every series that ends a day early", 100, {0, 3, 99}, {"shelter", "weather", "gates"}},
           {"sheltering is read on only with others", 90, {0, 3, 50}, {}},
           {"sheltering that runs out before a pacing record", 90, {0, 3, 15}, {"shelter"}},
           // A first record is in force from the start: it brings no other series up to date.
           {"sheltering that runs out before a late first record",
            90,
            {0, 3, 25},
            {},
            {{30, 0.5, 90}, {99, 1.5, 80}}},
       }) {
    Lines shelter;
    for (const double day : c.shelter_days) shelter.push_back({day, 1, 1, 0.5, 1, 1});
    model.files.wind_sheltering_file_name = write("shelter", shelter);
    model.files.gate_file_name = write("gates", c.gates);
    model.time.end_day = c.end_day;
    const std::string message = error_message([&] { open_at(0.0); });
    if (c.refused.empty()) {
      EXPECT_EQ(message, "no error") << c.what;
      // Accepting the files is only half of the check: the run itself must then get through
      // without an error.
      expect_sound_run_to(c.end_day, c.what);
      continue;
    }
    for (const std::string& name : c.refused) {
      EXPECT_THAT(message, HasSubstr(name)) << c.what;
    }
    // The case with several refusals runs to day 100 while the pacing series end on day 99, so a
    // single message has to name them together instead of stopping at the first.
    if (c.refused.size() > 1) {
      for (const std::string& name : pacing) EXPECT_THAT(message, HasSubstr(name)) << c.what;
      EXPECT_THAT(message, HasSubstr("weather, line 6, columns 1-8, day = \"      99\": the "
                                     "series reaches only to day 99, and the run to day 100 would "
                                     "need a later record\n"));
    } else {
      // The weather reaches day 99, well past this run's end on day 90, so it must not be named.
      // The day 20 in the message is that of the update which would need the sheltering.
      EXPECT_THAT(message, Not(HasSubstr("weather"))) << c.what;
      EXPECT_THAT(message, HasSubstr("shelter, line 6, columns 1-8, day = \"      15\": the series "
                                     "reaches only to day 15, and the run to day 90 would need a "
                                     "later record on day 20"));
    }
  }
}

TEST_F(BoundaryInputsTest, ARecordThatCannotBeReadRefusesTheRunOnlyWhereTheRunIsSureToReadIt) {
  // As above, the last records that come due before day 90 are the tributary temperature's, on
  // day 20. The first value 7 of a record is written with a comma.
  const Lines sound_shelter{{0, 1, 1, 0.5, 1, 1}, {3, 1, 1, 0.25, 1, 1}, {99}};
  const Lines sound_weather{{0, 10, 5, 4, 1, 2, 500}, {8, 18, 9, 8, 2, 6, 100}, {99}};
  struct Case {
    const char* what;
    double end_day;
    Lines shelter;
    Lines weather;
    std::string refused;
    double read_later_on = 0;  ///< where the run reads the record after all, if it does
  };
  // A series reads one record beyond the one in force. On day 20 sheltering with records on days 3
  // and 50 has read up to day 50 and not the bad one on day 60; with records on days 15 and 60 it
  // has read the bad one. Likewise the weather comes to the record of day 120 only once day 99 is
  // reached.
  for (const Case& c : std::vector<Case>{
           {"sheltering past its first record after the last update",
            90,
            {{0, 1, 1, 1, 1, 1}, {3, 1, 1, 1, 1, 1}, {50, 1, 1, 1, 1, 1}, {60, 7, 1, 1, 1, 1}},
            sound_weather,
            "",
            99},
           {"sheltering that the last update reads",
            90,
            {{0, 1, 1, 1, 1, 1}, {3, 1, 1, 1, 1, 1}, {15, 1, 1, 1, 1, 1}, {60, 7, 1, 1, 1, 1}},
            sound_weather,
            "shelter, line 7, columns 9-16, wind_sheltering"},
           {"weather past a record that the last second may or may not reach",
            99 + second,
            sound_shelter,
            {{0, 10, 5, 4, 1, 2}, {8, 18, 9, 8, 2, 6}, {99, 1, 1, 1, 1, 1}, {120, 7, 1, 1, 1, 1}},
            ""},
           {"weather that the run is sure to read",
            90,
            sound_shelter,
            {{0, 10, 5, 4, 1, 2}, {8, 18, 9, 8, 2, 6}, {50, 7, 1, 1, 1, 1}, {99}},
            "weather, line 6, columns 9-16, air_temperature"},
       }) {
    for (const auto& [name, lines] : {std::pair{"shelter", c.shelter}, {"weather", c.weather}}) {
      std::string text = scratch.read(write(name, lines));
      // Seven blanks and a 7 are a whole field of eight characters, and so is the replacement,
      // which keeps the columns in place. A file without such a field stays as it was written.
      if (const std::size_t at = text.find("       7"); at != std::string::npos) {
        scratch.write(name, text.replace(at, 8, "     0,7"));
      }
    }
    model.time.end_day = c.end_day;
    const std::string message = error_message([&] { open_at(0.0); });
    if (!c.refused.empty()) {
      EXPECT_THAT(message, HasSubstr(c.refused + " = \"     0,7\": expected a finite number"))
          << c.what;
      continue;
    }
    EXPECT_EQ(message, "no error") << c.what;
    expect_sound_run_to(c.end_day, c.what);
    // With the series open, a jump to day 99 makes the sheltering catch up through its record of
    // day 60.
    if (!series || c.read_later_on == 0) continue;
    // Should the run come to the record after all, it reads it as it goes, and fails there.
    EXPECT_THAT(error_message([&] { advance_to(c.read_later_on); }),
                HasSubstr("\"     0,7\": expected a finite number (the run is at day 99)"))
        << c.what;
  }
}

TEST_F(BoundaryInputsTest, SeriesThatBeginAfterTheStartAreWarnedOfAndDoubted) {
  model.files.withdrawal_flow_file_name = write("withdrawals", {{2.5, 1, 2}, {10, 11, 12}, {99}});
  for (const double start : {0.0, 2.5, 30.0}) {
    // The three starts share one model, so the warnings of the opening before must be cleared.
    model.warnings = Warnings();
    open_at(start);
    const std::vector<InputWarning>& warnings = model.warnings.input.all();
    if (start > 0) {
      // The short last records of the fixture's series may be warned of; a late start may not.
      for (const InputWarning& warning : warnings) {
        // A start on day 2.5 itself is covered by the first record and is no reason to warn.
        EXPECT_THAT(warning.line(), Not(HasSubstr("begins at day"))) << "start " << start;
      }
      EXPECT_TRUE(model.warnings.input.likely_causes().empty()) << "start " << start;
      continue;
    }
    // Stops the test here if the count is wrong, since the lines below read the first element.
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_EQ(warnings[0].line(),
              "withdrawals, line 4, columns 1-8, day = \"     2.5\": the series begins at day 2.5, "
              "after the run starts at day 0, and is extended back from its first records");
    ASSERT_EQ(model.warnings.input.likely_causes().size(), 1U);
    EXPECT_EQ(model.warnings.input.likely_causes()[0].line(), warnings[0].line());
    EXPECT_EQ(model.withdrawals(1).QWD, 1) << "the run goes on as before";
  }
}

}  // namespace
}  // namespace pelmaridon
