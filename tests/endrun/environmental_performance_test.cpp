/*
 * Feeds chosen temperatures, velocities, depths and concentrations to the performance statistics
 * and compares the histograms in their report files with fractions worked out by hand. A test sets
 * up the scenario and the input text, calls start() to build model and statistics from them, then
 * changes the model's arrays and takes samples by day. report() writes the files and reads one
 * back. The order matters, because start() replaces the model and reads the input only once.
 * Unless a test changes the widths, the grid has ten equal cells, so each adds a tenth of the
 * volume.
 */
#include "endrun/performance/environmental_performance.hpp"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "fixtures/analysis_inputs.hpp"
#include "fixtures/error_message.hpp"
#include "fixtures/scenario.hpp"
#include "init/init_model_state.hpp"

namespace pelmaridon {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

/// The values too wide for their fields, in the order in which they were written.
struct WideValues : WideValueListener {
  void wide_value(const std::string& file, const WideValue& value) override {
    told.emplace_back(file, value);
  }
  std::vector<std::pair<std::string, WideValue>> told;
};

/// Segments 2 to 6 of two layers, all cells of one size and at 12 deg C.
class Performance : public ::testing::Test {
 protected:
  /// A restarted run goes on here from a file written after `steps_taken` steps.
  void start(bool restarted = false, int steps_taken = 0) {
    // Changes to the scenario or the input take effect only if made before this call, and changes
    // to the model only if made after it. Calling it again begins anew with a fresh model and
    // empty statistics.
    scenario.temperature(12);
    model = scenario.finish();
    init_model_state(model, scenario.directory());
    // The restart flag and the step count are set after the model is initialised, so the model
    // starts as in a new run and only the statistics see a restarted one.
    model.options.restart_input_on = restarted;
    model.time.NIT = steps_taken;
    // The input text is made from the finished model and must be on disk before the settings are
    // read in the next statement.
    scenario.files().write("hm_envirprf.npt", input.text(model));
    statistics.emplace(model, read_performance_settings(model, scenario.directory()));
  }

  void sample_on(double day) {
    model.time.JDAY = day;
    // The step count rises before the sample, so the first sample of a new run is taken at step 1,
    // as after a completed step.
    ++model.time.NIT;
    statistics->sample(model);
  }

  // Writes all reports at each call but returns the lines of one. A file that does not exist gives
  // an empty list, so ElementsAre() stands for a report that was not written or holds nothing.
  std::vector<std::string> report(std::string_view name) {
    statistics->write_reports(model, scenario.directory(), wide_values);
    return scenario.files().contains(name) ? scenario.files().read_lines(name)
                                           : std::vector<std::string>{};
  }

  Scenario scenario{Basin{.segments = 5, .layers = 2}};
  PerformanceInput input;
  Model model;
  std::optional<EnvironmentalPerformance> statistics;
  WideValues wide_values;
};

TEST_F(Performance, ClassesIncludeTheirLowerBoundAndTheOuterOnesAreOpen) {
  // Without a point, 50 stands for 0.050.
  input.physical = "      ON      50     100      ON     5.0    20.0";
  start();
  // Layers of a segment lie next to each other in memory, so each copy fills layers 2 and 3 of one
  // segment. The cells are then 30 and 20 in the top class, 19, 16 and 15 in the middle one, and
  // four of 12 with the -1 in the lowest.
  std::ranges::copy(std::array{30.0, 20.0}, &model.heat.T2(2, 2));
  std::ranges::copy(std::array{19.0, 15.0}, &model.heat.T2(2, 3));
  std::ranges::copy(std::array{16.0, -1.0}, &model.heat.T2(2, 4));
  std::ranges::copy(std::array{0.2, -0.3}, &model.hydro.U(2, 2));
  sample_on(1);

  // The bounds 20 and 15 count in the class they open, giving 0.2, 0.3 and 0.5. The -1 lies far
  // below 10 but still falls in the lowest class. The last line is the mean, 147 / 10 = 14.7.
  EXPECT_THAT(report("envrprf_t.dat"),
              ElementsAre(R"( "Temperature interval","Fraction of volume")",
                          " 20.00     0.2000E+00", " 15.00     0.3000E+00", " 10.00     0.5000E+00",
                          "", " 0   0.1000E+01", "", " 0   0.1470E+02"));
  // 0.2 lies above the highest bound and counts there. -0.3 joins the eight cells at rest in the
  // lowest class, and the mean is (0.2 - 0.3) / 10 = -0.01.
  EXPECT_THAT(report("envrprf_v.dat"),
              ElementsAre(R"( "Velocity interval","Fraction of volume")", "  0.10     0.1000E+00",
                          "  0.05     0.0000E+00", "  0.00     0.9000E+00", "", " 0   0.1000E+01",
                          "", " 0  -0.1000E-01"));
  EXPECT_THAT(report("envrprf_depth.dat"), ElementsAre());
}

TEST_F(Performance, ASingleClassLeavesLowerValuesToTheMeanAlone) {
  input.window = "       1";
  start();
  model.heat.T2(2, 2) = 22;
  sample_on(1);
  // Only the cell of 22 reaches the one class, so the fractions add up to 0.1 instead of 1. The
  // mean still takes in all cells: (22 + 9 x 12) / 10 = 13.
  EXPECT_THAT(report("envrprf_t.dat"), ElementsAre(::testing::_, " 20.00     0.1000E+00", "",
                                                   " 0   0.1000E+00", "", " 0   0.1300E+02"));
}

TEST_F(Performance, ASampleStandsForTheTimeSinceTheCallBefore) {
  start();
  model.time.DLT = seconds_per_day;  // what the first sample stands for
  sample_on(1.001);
  model.heat.T2.fill(16);
  // Three days have passed since the first sample, so 16 degrees weigh three times the one day at
  // 12: fractions of 0.75 and 0.25, and a mean of (12 + 3 x 16) / 4 = 15.
  sample_on(4.001);
  EXPECT_THAT(report("envrprf_t.dat"),
              ElementsAre(::testing::_, " 20.00     0.0000E+00", " 15.00     0.7500E+00",
                          " 10.00     0.2500E+00", "", " 0   0.1000E+01", "", " 0   0.1500E+02"));
}

TEST_F(Performance, TheWindowIncludesItsEndsAndMayBeginWithinABranch) {
  input.window = "       2      ON     5.0     8.0       4       5";
  input.physical += "      ON     1.0     1.5";
  // Segment 4 keeps a single layer and segment 5 has two, which leaves three cells in the window
  // and two different depths.
  scenario.widths([](int K, int I) { return I <= 4 && K == 3 ? 0.0 : 100.0; });
  start();
  EXPECT_THAT(report("envrprf_t.dat"), ElementsAre()) << "before the first call";
  sample_on(4);
  EXPECT_EQ(report("envrprf_t.dat").at(1), " 20.00     0.0000E+00") << "no sample has counted";

  model.heat.T2(2, 4) = 24;
  // Segments 3 and 6 border on the window. Their 99 degrees would show in both the classes and the
  // mean if they were counted.
  model.heat.T2(2, 3) = model.heat.T2(2, 6) = 99;
  sample_on(5);
  model.heat.T2(2, 4) = 12;
  sample_on(8);
  // Day 9 is past the end of the window, so these values must leave the report as it was after day
  // 8.
  model.heat.T2.fill(99);
  sample_on(9);

  // One cell of three, for one day of four.
  EXPECT_THAT(report("envrprf_t.dat"),
              ElementsAre(::testing::_, " 20.00     0.8333E-01", " 15.00     0.9167E+00", "",
                          " 0   0.1000E+01", "", " 0   0.1300E+02"));
  // Depths are weighted by time alone: segment 4 with 1 m and segment 5 with 2 m get half each,
  // although the second holds twice the water.
  EXPECT_THAT(report("envrprf_depth.dat"),
              ElementsAre(R"( "Depth interval","Fraction of time")", "  1.50     0.5000E+00",
                          "  0.50     0.5000E+00", "", " 0   0.1000E+01", "", " 0   0.1500E+01"));
}

TEST_F(Performance, ConcentrationsAreClassedAtTheirPrintedScale) {
  input.window = "       2";
  input.constituents = {{1, "      ON     100    1000"},
                        {2, "     ON        1       5"},
                        {3, "      ON       1       5"}};
  input.derived = {{derived::pH, "      ON     0.5       8"}};
  scenario.simulate({{1, 50.0}, {3, 0.006}});
  // Constituent 3 is classed after scaling: 0.006 x 1000 = 6 lies above its upper bound of 5.
  // Unscaled it would fall in the lowest class.
  scenario.model.labels.constituents(3).output_scale = 1000;
  start();
  // Filled after start(), which has just made a new model. The second half of the test has to do
  // it again for the same reason.
  model.constituents.derived_constituents.slice(derived::pH).fill(7.0);
  sample_on(1);

  EXPECT_THAT(report("envrprf_c.dat"),
              ElementsAre(R"( "      C1interval" "Fraction of volume" )"
                          R"( "      C3interval" "Fraction of volume" )",
                          "1000.0     0.0000E+00     5.00     0.1000E+01",
                          "900.00     0.1000E+01     4.00     0.0000E+00", "",
                          " 0   0.1000E+01 0   0.1000E+01", "", " 0   0.5000E+02 0   0.6000E+01"));

  input.constituents.clear();
  // The first half has already written this file. With it gone, the lines read below can only come
  // from the second start, where no constituent is classed.
  scenario.directory().remove_output("envrprf_cd.dat");
  start();
  model.constituents.derived_constituents.slice(derived::pH).fill(7.0);
  sample_on(1);
  EXPECT_THAT(report("envrprf_cd.dat"),
              ElementsAre(R"( "     D20interval" "Fraction of volume" )", "  8.00     0.0000E+00",
                          "  7.50     0.1000E+01", "", " 0   0.1000E+01", "", " 0   0.7000E+01"));
}

/// The reports come at the end of a run, so the start checks the places of those that it names.
TEST_F(Performance, TheReportsWrittenAreThoseNamedAtTheStart) {
  const auto written = [&] {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(scenario.directory().path())) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("envrprf_")) names.push_back(name);
    }
    // A directory is listed in no defined order, so both lists of names are sorted before they are
    // compared.
    std::ranges::sort(names);
    return names;
  };
  const auto named = [&] {
    std::vector<std::string> names = statistics->report_names();
    std::ranges::sort(names);
    return names;
  };

  input.physical = "      ON      50     100      ON     5.0    20.0      ON     1.0     1.5";
  input.constituents = {{1, "      ON     100    1000"}};
  input.derived = {{derived::pH, "      ON     0.5       8"}};
  scenario.simulate({{1, 50.0}});
  start();
  sample_on(1);
  statistics->write_reports(model, scenario.directory(), wide_values);
  EXPECT_THAT(named(), ElementsAre("envrprf_c.dat", "envrprf_cd.dat", "envrprf_depth.dat",
                                   "envrprf_t.dat", "envrprf_v.dat"));
  EXPECT_EQ(written(), named());

  // The five files of the first round would otherwise still be there and be taken for reports of
  // the second, whose input asks for the temperatures alone.
  for (const std::string& name : written()) scenario.directory().remove_output(name);
  input = PerformanceInput{};
  start();
  sample_on(1);
  statistics->write_reports(model, scenario.directory(), wide_values);
  EXPECT_THAT(named(), ElementsAre("envrprf_t.dat"));
  EXPECT_EQ(written(), named());
}

TEST_F(Performance, ABoundTooWideForItsFieldIsGivenBackWhereItStands) {
  // The upper bound of 100000 has six digits and needs a seventh column for its point, so it
  // cannot stand in a field of six even without decimals.
  input.constituents = {{1, "      ON     100  100000"}};
  scenario.simulate({{1, 50.0}});
  start();
  sample_on(1);
  statistics->write_reports(model, scenario.directory(), wide_values);
  ASSERT_FALSE(wide_values.told.empty());
  const auto& [file, value] = wide_values.told.front();
  EXPECT_EQ(file, "envrprf_c.dat");
  EXPECT_EQ(value.value, "100000.00 (F6.2)");

  const std::vector<std::string> lines = scenario.files().read_lines("envrprf_c.dat");
  const auto row = std::ranges::find_if(
      lines, [](const std::string& line) { return line.find("******") != std::string::npos; });
  ASSERT_NE(row, lines.end());
  // find() counts from 0 and the listener's columns from 1. The two columns it is told include
  // both ends of the field, hence the + 1 in the width as well.
  EXPECT_EQ(static_cast<int>(row->find("******")) + 1, value.first_column);
  EXPECT_EQ(value.last_column - value.first_column + 1, 6);
  EXPECT_EQ(std::ssize(wide_values.told), std::ranges::count(lines, *row)) << "one for each row";
}

TEST_F(Performance, ARestartedRunWeightsFromItsOwnDayAndKeepsTheWindow) {
  input.window = "       2      ON     0.0   500.0       3       3";
  input.physical += "      ON     1.0     1.5";
  scenario.model.time.start_day = 200;
  // A thousand steps already taken mean that the first sample here is not the first step of the
  // run, and its weight has to come from the start day of 200.
  start(true, 1000);
  sample_on(200.5);

  const double segment_volume = 500.0 * 100 * 2;
  // Half a day since day 200 times the 100 000 m3 of segment 3, the only one in the window. A
  // weight counted from day 0 or over all segments would be far larger.
  EXPECT_DOUBLE_EQ(model.envrprf.envrprf_time_sum, 0.5 * seconds_per_day * segment_volume);
  // The input turns the depths on, yet a restarted run gives no lines for them.
  EXPECT_THAT(report("envrprf_depth.dat"), ElementsAre());
}

TEST_F(Performance, FaultsOfTheInputAreLocated) {
  // The fault shows inside start(), when the settings are read. The fields are eight columns wide
  // after the first eight, so "abc", the second field of its line, is reported at columns 17-24.
  const auto error_of = [&](const PerformanceInput& faulty) {
    input = faulty;
    return error_message([&] { start(); });
  };
  EXPECT_THAT(error_of({.window = "       0"}),
              AllOf(HasSubstr("hm_envirprf.npt, line 3, columns 9-16"), HasSubstr("at least 1")));
  EXPECT_THAT(error_of({.derived = {{23, "      ON     abc"}}}),
              AllOf(HasSubstr("line 55, columns 17-24"), HasSubstr("envrprf_derived_interval")));
}

}  // namespace
}  // namespace pelmaridon
