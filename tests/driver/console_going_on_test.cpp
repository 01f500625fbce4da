// A run that goes on from a restart file, started at the console in the directory of the run that
// wrote it, leaves the files that the unbroken run leaves.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures/child_process.hpp"
#include "fixtures/edited_case.hpp"
#include "fixtures/paths.hpp"

namespace pelmaridon {
namespace {

using testing::HasSubstr;
using testing::Not;

/// Contents by file name.
using Results = std::map<std::string, std::string>;

/// Runs the console program to its end, and gives what it wrote to standard error.
std::string run_console(const EditedCase& run) {
  ChildProcess program({program_path("pelmaridon")}, run.directory().path());
  EXPECT_EQ(program.wait(), 0) << program.errors();
  return program.errors();
}

/// A copy of a directory in which a run has ended, set to go on from one of its restart files.
struct GoingOn {
  GoingOn(const EditedCase& ended, std::string_view restart_file,
          const std::vector<FieldEdit>& edits = {})
      : run(ended.directory().path(), edits) {
    run.set({"restart_input_switch", "ON"});
    // The name stands alone on the line under its heading.
    const std::vector<std::string> lines = run.files().read_lines("hm_con.npt");
    const auto heading = std::ranges::find(lines, "restart_file_name");
    const int line = static_cast<int>(heading - lines.begin()) + 2;
    run.overwrite("hm_con.npt", line, 1, "        " + std::string(restart_file) + "        ");
  }
  EditedCase run;
};

/// The outputs, but for the lines that the clock stamps: the title of a continued file, the end of
/// the run and its processor time.
Results outputs(const EditedCase& run) {
  Results found;
  for (const auto& entry : std::filesystem::directory_iterator(run.directory().path())) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with(".npt") || name.starts_with("rso")) continue;
    std::string& kept = found[name];
    for (const std::string& line : run.files().read_lines(name)) {
      const bool clock = (line.find(" at ") != line.npos && line.find(':') != line.npos) ||
                         line.find("CPU runtime") != line.npos;
      if (!clock) kept += line + '\n';
    }
  }
  return found;
}

/// The names of the files in which the two differ, or which only one has.
std::vector<std::string> differing(const Results& expected, const Results& found) {
  std::vector<std::string> names;
  for (const auto& [name, contents] : expected) {
    if (!found.contains(name) || found.at(name) != contents) names.push_back(name);
  }
  for (const auto& [name, contents] : found) {
    if (!expected.contains(name)) names.push_back(name);
  }
  return names;
}

/// The files that follow the time-series days, which the first step after going on adds a row to.
bool shows_the_first_step(const std::string& name) {
  return name.starts_with("time_series_") || name == "wl.opt" ||
         name.starts_with("water_column_") || name.starts_with("weight_") ||
         name == "habitat.opt" || name.starts_with("habitat_") ||
         name.starts_with("fish_habitat_") || name == "aeration.opt" || name == "Volume_wb1.opt";
}

/// Everything in a pool: the environmental-performance statistics, kinetic fluxes, outlets. Its
/// restart files fall between the days of the time series, on which the statistics sample.
class GoingOnInThePool : public testing::Test {
 protected:
  static std::vector<FieldEdit> edits() {
    return {{"end_day", "205.0"}, {"restart_dates", "190.0"}, {"restart_frequencies", "3.333"}};
  }
  static void SetUpTestSuite() {
    unbroken_ = new EditedCase(test_data_path("everything"), edits());
    const std::string errors = run_console(*unbroken_);
    ASSERT_THAT(errors, Not(HasSubstr("holds no")));
    whole_ = new Results(outputs(*unbroken_));
  }
  static void TearDownTestSuite() {
    delete whole_;
    delete unbroken_;
  }

  static EditedCase* unbroken_;
  static Results* whole_;
};

EditedCase* GoingOnInThePool::unbroken_ = nullptr;
Results* GoingOnInThePool::whole_ = nullptr;

TEST_F(GoingOnInThePool, GivesEveryFileOfTheUnbrokenRunButTheRowOfItsFirstStep) {
  ASSERT_TRUE(whole_->contains("envrprf_v.dat"));
  ASSERT_TRUE(whole_->contains("envrprf_depth.dat"));
  ASSERT_TRUE(whole_->contains("kinetic_flux_1.opt"));
  for (const std::string_view file : {"rso190.opt", "rso193.opt", "rso203.opt"}) {
    SCOPED_TRACE(file);
    const GoingOn continued(*unbroken_, file);
    continued.run.remove("envrprf_depth.dat");  // so that the run has to write it again
    const std::string errors = run_console(continued.run);
    EXPECT_THAT(errors, Not(HasSubstr("holds no")));
    for (const std::string& name : differing(*whole_, outputs(continued.run))) {
      EXPECT_TRUE(shows_the_first_step(name)) << name;
    }
  }
}

/// A file of a day before the end day, gone on from to that day: the run takes no step.
TEST_F(GoingOnInThePool, WithNoDayLeftChangesNoFile) {
  const GoingOn continued(*unbroken_, "rso190.opt", {{"end_day", "190.0"}});
  std::map<std::string, std::string> before;
  for (const auto& entry : std::filesystem::directory_iterator(continued.run.directory().path())) {
    const std::string name = entry.path().filename().string();
    before[name] = continued.run.files().read(name);
  }
  run_console(continued.run);
  for (const auto& [name, contents] : before) {
    if (name == "hm.wrn") continue;
    EXPECT_TRUE(continued.run.files().read(name) == contents) << name;
  }
  EXPECT_THAT(continued.run.files().read("snapshot_1.opt"), HasSubstr("Simulation time      = 25"));
}

/// The contour file of points numbers its zones on from those of the run before.
TEST(GoingOnInTheEstuary, NumbersTheContourZonesOn) {
  const EditedCase unbroken(example_path("estuary"), {{"restart_output_switch", "ON"},
                                                      {"restart_date_count", "1"},
                                                      {"restart_dates", "5.0"},
                                                      {"restart_frequencies", "2.0"}});
  run_console(unbroken);
  const std::string whole = unbroken.files().read("contour_1.opt");
  ASSERT_NE(whole.find("ZN=   7"), std::string::npos);
  for (const std::string_view file : {"rso7.opt", "rso13.opt"}) {
    SCOPED_TRACE(file);
    const GoingOn continued(unbroken, file);
    run_console(continued.run);
    EXPECT_TRUE(continued.run.files().read("contour_1.opt") == whole);
  }
}

/// The lines of the run statistics at the end of a snapshot file, but for the processor time.
std::string run_statistics(const Results& outputs) {
  const std::string& snapshot = outputs.at("snapshot_1.opt");
  const std::size_t start = snapshot.rfind("Runtime statistics");
  return start == std::string::npos ? "" : snapshot.substr(start);
}

/// The reservoir fills up to day 120, is drawn down to day 251 and fills again, each time by a
/// layer in ten days: a run that goes on after day 303 meets neither the most active cells nor the
/// fewest, which the run statistics still count over the whole run.
TEST(GoingOnInTheReservoir, CountsTheActiveCellsOfTheWholeRun) {
  const EditedCase unbroken(
      example_path("reservoir"),
      {{"end_day", "330.0"}, {"restart_dates", "320.0"}, {"restart_frequencies", "100.0"}});
  run_console(unbroken);
  const std::string statistics = run_statistics(outputs(unbroken));
  ASSERT_THAT(statistics, HasSubstr("Maximum active cells"));
  const GoingOn continued(unbroken, "rso320.opt");
  EXPECT_THAT(run_console(continued.run), Not(HasSubstr("holds no")));
  EXPECT_EQ(run_statistics(outputs(continued.run)), statistics);
}

/// The single outlets print their day with two decimals, so that at 0.004 days rows share their
/// printed day; those of the restart day have to stay as they were, no more and no fewer.
TEST(GoingOnInTheReservoir, KeepsEveryRowOfTheWithdrawalFilesAtShortIntervals) {
  const EditedCase unbroken(example_path("reservoir"), {{"end_day", "93.0"},
                                                        {"withdrawal_output_dates", "91.5"},
                                                        {"withdrawal_output_frequencies", "0.004"},
                                                        {"restart_dates", "92.0"},
                                                        {"restart_frequencies", "0.3"}});
  run_console(unbroken);
  const Results whole = outputs(unbroken);
  ASSERT_TRUE(whole.contains("qwo_str1_seg31.opt"));
  for (const std::string_view file : {"rso92_30.opt", "rso92_60.opt"}) {
    SCOPED_TRACE(file);
    const GoingOn continued(unbroken, file);
    run_console(continued.run);
    const Results found = outputs(continued.run);
    for (const auto& [name, contents] : whole) {
      if (!name.starts_with("qwo_") && !name.starts_with("two_")) continue;
      EXPECT_TRUE(found.at(name) == contents) << name;
    }
  }
}

}  // namespace
}  // namespace pelmaridon
