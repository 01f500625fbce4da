#include "output/output_files.hpp"

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "fixtures/error_message.hpp"
#include "fixtures/full_disk.hpp"
#include "fixtures/output_dates.hpp"
#include "init/init_model_state.hpp"
#include "model/kinetic_flux_names.hpp"
#include "printed_lake.hpp"

namespace pelmaridon {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using Contents = std::map<std::string, std::string>;

/// Starts the lake with one file of every kind, and one of the two kinds of contour file.
void start_with_every_file(PrintedLake& lake, bool zones = false) {
  Model& given = lake.scenario.model;
  given.waterbodies(1).balance.volume_balance_on = true;
  given.outputs.time_series_segments = given.outputs.aux_output_segments = {3};
  given.outputs.time_series_depths = {0};
  given.outputs.withdrawal_output_segments = {4};
  lake.scenario.outflow(1, 0, 101);
  lake.wanted().contour_point_layout_on = zones;
  lake.wanted().kinetic_flux_output_list = {1, 2, 3, 4, 5};
  lake.start();
}

Contents results(const ScratchDirectory& files) {
  Contents contents;
  for (const fs::directory_entry& entry : fs::directory_iterator(files.directory().path())) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with(".opt") && entry.is_regular_file()) contents[name] = files.read(name);
  }
  return contents;
}

Contents results(PrintedLake& lake) {
  lake.files().flush();
  return results(lake.scenario.files());
}

TEST(OutputSchedule, MovesByOneFrequencyAndAtMostOneDateInAStep) {
  struct Case {
    std::vector<double> dates, frequencies, steps, written;
  };
  const std::vector<Case> cases{
      {{100}, {1}, {99.9, 100.3, 100.6, 100.9, 101.2, 101.8, 102}, {100.3, 101.2, 102}},
      // After a long step it catches up one output at a time.
      {{2}, {0.25}, {2.5, 2.51, 2.52, 2.53, 2.75}, {2.5, 2.51, 2.52, 2.75}},
      // A new date is itself an output day, and the new frequency counts from it.
      {{2.5, 5}, {2, 10}, {2.5, 4.5, 5.2, 6.5, 14.9, 15}, {2.5, 4.5, 5.2, 15}},
      {{2, 3, 4}, {50, 50, 50}, {5, 6, 7, 53.9, 54}, {5, 6, 54}},
  };
  for (const Case& each : cases) {
    PrintedLake lake;
    OutputSchedule& schedule = lake.scenario.model.outputs.time_series = {.on = true};
    for (const double date : each.dates) schedule.dates.push_back(date);
    for (const double frequency : each.frequencies) schedule.frequencies.push_back(frequency);
    lake.start();
    for (const double day : each.steps) lake.step_to(day);

    lake.files().close();
    std::vector<double> written;
    for (const std::string& row : lake.scenario.files().read_lines("wl.opt")) {
      if (!row.starts_with("JDAY")) written.push_back(std::stod(row));
    }
    EXPECT_EQ(written, each.written);
  }
}

/// Every kind of output every 0.1 day from day 1, stepped by the hour to day 2, which the steps
/// reach exactly and the sums of 0.1 miss by a rounding.
void step_by_hours_to_day_two(PrintedLake& lake, double end_day) {
  lake.scenario.model.time.end_day = end_day;
  switch_on_all_outputs(lake.scenario.model, 1.0, 0.1);
  start_with_every_file(lake);
  for (int hour = 1; hour <= 24; ++hour) lake.step_to((24.0 + hour) / 24);
  ASSERT_EQ(lake.model.time.JDAY, 2.0);
}

std::vector<const OutputSchedule*> every_schedule(const Model& model) {
  const WaterbodyOutputs& own = model.waterbodies(1).outputs;
  const GlobalOutputSchedules& run = model.outputs;
  return {&own.snapshot,    &own.profile,    &own.spreadsheet,
          &own.vector,      &own.contour,    &own.kinetic_flux,
          &run.time_series, &run.aux_output, &run.withdrawal_output};
}

/// On the end day the day that the sums miss is due all the same, or the run would end without
/// the rows of its last day.
TEST(OutputSchedule, EveryKindIsDueOnTheEndDayThatItsSumsMissByARounding) {
  PrintedLake lake;
  step_by_hours_to_day_two(lake, 2);
  for (const OutputSchedule* schedule : every_schedule(lake.model)) {
    EXPECT_GT(schedule->next_output_day, 2.05) << "and so not written on the end day";
  }
  lake.files().close();
  const std::vector<std::string> rows = lake.scenario.files().read_lines("wl.opt");
  EXPECT_THAT(rows.back(), testing::StartsWith("     2.000,"));
  EXPECT_THAT(lake.scenario.files().read("flowbal.opt"), HasSubstr("\n     1.958,"));
}

/// Before the end day the same day waits for the next step, as it always did, so that no output
/// of a run moves by being due a rounding early.
TEST(OutputSchedule, InMidRunADayThatItsSumsMissByARoundingWaitsForTheNextStep) {
  PrintedLake lake;
  step_by_hours_to_day_two(lake, 3);
  for (const OutputSchedule* schedule : every_schedule(lake.model)) {
    EXPECT_GT(schedule->next_output_day, 2.0) << "the sums have to end past day 2";
    EXPECT_LT(schedule->next_output_day, 2.05) << "written a rounding before its day";
  }
  lake.step_to(2.0 + 1.0 / 24);
  for (const OutputSchedule* schedule : every_schedule(lake.model)) {
    EXPECT_GT(schedule->next_output_day, 2.05);
  }
}

/// A run with a restart point on day 1.9996, which most files print as 2.
class RestartedFiles : public testing::TestWithParam<bool> {
 protected:
  RestartedFiles() {
    start_with_every_file(lake, GetParam());
    headers = results(lake);
    lake.step_to(1.5);
    report_layer_change();
    lake.step_to(1.9996);
    state = lake.model;
    // The row of the restart day stays in every file, that of the time series too.
    kept = results(lake);
  }

  void report_layer_change() {
    Record banner;
    banner.new_line().text(" *************    Add layer 2 at Julian day = 1.000   NIT = ");
    banner.integer(lake.model.time.NIT).text("  IZMIN =2*************");
    lake.files().append_to_snapshot(1,
                                    banner.new_line(2).skip(18).text("Add segments 2 through 2"));
  }

  void end_run() {
    const Record statistics =
        Record().text("\nNormal termination at 12:00:00\n\nRuntime statistics\n  Grid = 5 x 5");
    lake.files().append_to_snapshot(1, statistics);
  }

  /// What a restart leaves of each file when it finds the first `length(name)` bytes of `old`.
  Contents after_restart(const Contents& old, auto length) {
    for (const auto& [name, text] : old) {
      lake.scenario.files().write(name, text.substr(0, length(name)));
    }
    lake.restart_from(state);
    return results(lake);
  }

  PrintedLake lake;
  Model state;
  Contents headers;
  Contents kept;
};

TEST_P(RestartedFiles, KeepExactlyWhatCameBeforeWhereverTheOldRunStopped) {
  const Contents flushed = results(lake);
  lake.step_to(2.5);
  report_layer_change();
  lake.step_to(3);
  end_run();
  const Contents whole = results(lake);
  ASSERT_EQ(whole.size(), 20U);

  // A run that is killed leaves a file at any byte, mostly in the middle of a line.
  for (std::size_t extra = 0; extra < 20000; extra += 1 + extra / 8) {
    const Contents left =
        after_restart(whole, [&](const auto& name) { return flushed.at(name).size() + extra; });
    for (const auto& [name, text] : kept) ASSERT_EQ(left.at(name), text) << name << " + " << extra;
  }
}

TEST_P(RestartedFiles, LoseTheLayerChangesAndTheStatisticsThatFollow) {
  for (const bool layer_change : {true, false}) {
    if (layer_change) report_layer_change();
    end_run();
    lake.files().close();
    lake.restart_from(state);
    EXPECT_EQ(lake.text("snapshot_1.opt"), kept.at("snapshot_1.opt"));
  }
}

TEST_P(RestartedFiles, GetAWholeHeaderWhenTheyAreMissingOrEndWithinIt) {
  for (const auto& [name, text] : results(lake)) fs::remove(lake.scenario.files().path(name));
  lake.restart_from(state);
  EXPECT_EQ(results(lake), headers);

  for (std::size_t length = 0; length < 3000; length += 1 + length / 3) {
    const Contents left = after_restart(headers, [&](const auto&) { return length; });
    for (const auto& [name, text] : headers)
      ASSERT_EQ(left.at(name), text) << name << ", " << length;
  }
}

TEST_P(RestartedFiles, KeepAHeaderThatNoDateFollows) {
  state.heat.T2.fill(0);
  state.labels.title_lines(11).replace(0, 5, "Later");
  EXPECT_EQ(after_restart(headers, [](const auto&) { return std::string::npos; }), headers);
}

INSTANTIATE_TEST_SUITE_P(Contours, RestartedFiles, testing::Bool(),
                         [](const auto& zones) { return zones.param ? "InZones" : "InBlocks"; });

TEST(RestartedWaterLevels, AreNotTakenForDaysWhereARowWraps) {
  Scenario river(Basin{.segments = 1002, .layers = 1, .bottom = 100});
  switch_on(river.model.outputs.time_series, 1, 1);
  Model model = river.finish();
  init_model_state(model, river.directory());
  {
    OutputFiles files(model, river.directory());
    for (const double day : {1.0, 2.0, 3.0, 4.0}) {
      model.time.JDAY = day;
      files.write_periodic_outputs(model);
    }
  }
  std::vector<std::string> lines = river.files().read_lines("wl.opt");
  ASSERT_EQ(lines.size(), 2U * 5);
  EXPECT_EQ(lines[1], "SEG1002,SEG1003,");
  EXPECT_EQ(lines[3], " 101.000, 101.000,");

  model.options.restart_input_on = true;
  model.time.JDAY = 3;
  OutputFiles(model, river.directory()).close();
  lines.resize(2UL * 3);
  EXPECT_EQ(river.files().read_lines("wl.opt"), lines);
}

TEST(RestartedProfiles, GoByTheirNumberOnceTheDayNoLongerFitsItsField) {
  PrintedLake lake;
  lake.start();
  lake.step_to(10001);
  const Model state = lake.model;
  const std::string kept = lake.text("profile_1.opt");
  lake.step_to(10002);
  lake.restart_from(state);
  EXPECT_EQ(lake.text("profile_1.opt"), kept);
}

/// The initial profiles end the header: the description has 48 lines, and then come six blocks of
/// two lines each.
TEST(RestartedProfiles, BeginAnewWhenCutWithinTheirInitialProfiles) {
  constexpr int description_lines = 48;
  constexpr int header_lines = description_lines + 12;
  PrintedLake lake;
  lake.start();
  const Model state = lake.model;
  const std::string header = lake.text("profile_1.opt");
  ASSERT_EQ(std::ranges::count(header, '\n'), header_lines);
  ASSERT_EQ(lake.text("profile_1.opt", description_lines + 1, 1), "TEMP       2\n");
  lake.step_to(2);
  const std::string first_record = lake.text("profile_1.opt", header_lines + 1);

  for (const int kept : {description_lines, description_lines + 1, header_lines - 1}) {
    SCOPED_TRACE(kept);
    lake.files().close();
    lake.scenario.files().write("profile_1.opt", lake.text("profile_1.opt", 1, kept) + "  1.2");
    // The new header shows the state of the restart.
    Model restarted = state;
    number_cells(restarted.heat.T2, 1, 0.5);
    lake.restart_from(restarted);
    EXPECT_EQ(lake.text("profile_1.opt", 1, description_lines),
              header.substr(0, header.find("TEMP")));
    EXPECT_EQ(lake.text("profile_1.opt", description_lines + 1, 2),
              "TEMP       2\n     22.50     23.50\n");
    EXPECT_EQ(std::ranges::count(lake.text("profile_1.opt"), '\n'), header_lines);
  }

  // Complete, it is continued.
  lake.files().close();
  lake.scenario.files().write("profile_1.opt", header + first_record);
  lake.restart_from(state);
  EXPECT_EQ(lake.text("profile_1.opt"), header);
}

TEST(OutputFailure, AFullDiskIsReportedWithTheNameOfTheFile) {
  PrintedLake sound;
  start_with_every_file(sound);
  for (const auto& [name, header] : results(sound)) {
    PrintedLake lake;
    start_with_every_file(lake);
    lake.files();
    fill_disk_under(lake.scenario.files().path(name));
    EXPECT_EQ(error_message([&] {
                lake.step_to(2);
                lake.files().close();
              }),
              "Could not write " + name + ": No space left on device");
  }
}

TEST(OutputFailure, AFileThatCannotBeOpenedCostsNoOtherItsOldContents) {
  PrintedLake lake;
  start_with_every_file(lake);
  lake.step_to(2);
  lake.files().close();
  const ScratchDirectory& files = lake.scenario.files();
  fs::remove(files.path("dwo_4.opt"));
  fs::create_directory(files.path("dwo_4.opt"));
  const Contents old = results(files);

  const auto open = [&] { OutputFiles(lake.model, files.directory()).close(); };
  EXPECT_THAT(error_message(open), HasSubstr("Could not create dwo_4.opt: a folder has the name"));
  lake.model.waterbodies(1).outputs.vector.file_name = "wl.opt";
  EXPECT_THAT(error_message(open),
              HasSubstr(R"(The output "wl.opt" (a file of fixed name) is the same file as the )"
                        R"(output "wl.opt")"));
  EXPECT_EQ(results(files), old);
}

}  // namespace
}  // namespace pelmaridon
