#include "driver/run_model.hpp"

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures/edited_case.hpp"
#include "fixtures/paths.hpp"
#include "fixtures/restart_records.hpp"
#include "fixtures/still_case.hpp"
#include "support/error.hpp"

namespace pelmaridon {
namespace {

using Ending = RunOutcome::Ending;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

/// Makes its request once a number of steps have been taken.
struct User : RunObserver {
  explicit User(RunRequest wish_to_make = RunRequest::proceed, int after_steps = 0)
      : wish(wish_to_make), steps_left(after_steps) {}

  void run_started(const Model& model) override { first_step = model.time.NIT + 1; }
  RunRequest request() override { return steps_left-- > 0 ? RunRequest::proceed : wish; }

  RunRequest wish;
  int steps_left;
  int first_step = 0;
};

auto open_file_count() {
  return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
}

/// A stop that came from elsewhere than the user, as from a signal before the first step, is said
/// where errors are, with its day and the file to go on from; the run has not failed.
TEST(RunModel, AStopThatTheUserDidNotAskForIsToldInTheErrorFile) {
  struct Signalled : User {
    Signalled() : User(RunRequest::stop) {}
    std::string stop_reason() const override { return "SIGTERM"; }
  };
  const StillCase files;
  Signalled signalled;
  const RunOutcome stopped = run_model(files.directory(), signalled);
  EXPECT_EQ(stopped.ending, Ending::stopped);
  EXPECT_THAT(stopped.stop_message, StartsWith("Execution stopped at "));
  EXPECT_EQ(stopped.error_text,
            "Stopped by SIGTERM on day 1.000; the run can go on from rso.opt\n");
  EXPECT_EQ(files.read("hm.err"), stopped.error_text);
  EXPECT_TRUE(files.contains("rso.opt"));
  EXPECT_FALSE(files.contains("HMErrordump.opt"));

  User user(RunRequest::stop, 3);
  EXPECT_EQ(run_model(files.directory(), user).error_text, "");
  EXPECT_FALSE(files.contains("hm.err"));
}

/// A stop whose restart file cannot be written is a failed run, but it still says who stopped it
/// and on which day, before why no file was left to go on from.
TEST(RunModel, AStopThatCouldNotWriteItsRestartFileSaysWhoStoppedTheRun) {
  struct Signalled : User {
    explicit Signalled(std::filesystem::path run_directory)
        : User(RunRequest::stop), directory(std::move(run_directory)) {}
    std::string stop_reason() const override { return "SIGTERM"; }
    // After the start-up has found every output writable.
    void run_started(const Model& model) override {
      User::run_started(model);
      std::filesystem::create_directory(directory / "rso.opt");
    }
    std::filesystem::path directory;
  };
  const StillCase files;
  Signalled signalled(files.directory().path());
  const RunOutcome outcome = run_model(files.directory(), signalled);
  EXPECT_EQ(outcome.ending, Ending::failed);
  EXPECT_THAT(outcome.error_text, StartsWith("Stopped by SIGTERM on day 1.000\n"));
  EXPECT_THAT(outcome.error_text, HasSubstr("Could not replace rso.opt: Is a directory"));
  EXPECT_EQ(files.read("hm.err"), outcome.error_text);
  EXPECT_TRUE(std::filesystem::is_directory(files.path("rso.opt")));
}

TEST(RunModel, AStoppedRunGoesOnFromTheStepThatWasNotBegun) {
  for (const int steps : {0, 7}) {
    const StillCase files;
    files.set("close_window_switch", "ON");
    files.set("restart_file_name", "other");
    User stopping(RunRequest::stop, steps);
    const RunOutcome stopped = run_model(files.directory(), stopping);
    EXPECT_EQ(stopped.ending, Ending::stopped);
    EXPECT_THAT(stopped.stop_message, StartsWith("Execution stopped at "));
    EXPECT_FALSE(stopped.close_window);
    EXPECT_THAT(files.read("snapshot_1.opt"), HasSubstr('\n' + stopped.stop_message + '\n'));

    User patient;
    const RunOutcome finished = run_model(files.directory(), patient, RunStart::from_last_stop);
    EXPECT_EQ(finished.ending, Ending::completed) << finished.error_text;
    EXPECT_EQ(patient.first_step, steps + 1);
    EXPECT_TRUE(finished.close_window);
  }
}

/// The records of a restart file that a stop after `steps` leaves, with the restart schedule and
/// the processor times blanked: they are all that a scheduled file of the same step may hold
/// otherwise.
struct StoppedRun {
  StoppedRun(int steps, const std::vector<FieldEdit>& edits) {
    const EditedCase files(test_data_path("everything"), edits);
    User stopping(RunRequest::stop, steps);
    const RunOutcome outcome = run_model(files.directory(), stopping);
    EXPECT_EQ(outcome.ending, Ending::stopped) << outcome.error_text;
    stop_file = comparable(files.files().read("rso.opt"));
    day = value_at<double>(stop_file.at(2), 0);
    for (const auto& entry : std::filesystem::directory_iterator(files.directory().path())) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("rso") && name != "rso.opt")
        scheduled_file = comparable(files.files().read(name));
    }
  }

  static std::vector<std::string> comparable(const std::string& file) {
    std::vector<std::string> records = split_records(file);
    const auto blank = [](std::string& record, std::size_t at, std::size_t length) {
      record.replace(at, length, length, '\0');
    };
    const std::size_t W = (records.at(1).size() - 16) / 28;
    blank(records.at(0), records[0].size() - 16, 16);  // processor times at the start and now
    blank(records.at(1), 8 + 20 * W, 4);               // cursor of the restart dates
    blank(records.at(3), 8 + 32 * W, 8);               // next restart day
    return records;
  }

  std::vector<std::string> stop_file;
  std::vector<std::string> scheduled_file;  ///< empty unless one was due
  double day = 0;                           ///< at the end of the last step
};

/// The derived variables come from the concentrations at the start of a step, and the outputs read
/// them only in some steps; the file of a stop has them as they were derived in its last step.
TEST(RunModel, AStopLeavesWhatAScheduledRestartFileOfTheSameStepHolds) {
  constexpr int steps = 100;
  const StoppedRun before_last(steps - 1, {});
  const StoppedRun stopped(steps, {});
  ASSERT_TRUE(stopped.scheduled_file.empty());
  ASSERT_NE(stopped.stop_file.at(13), before_last.stop_file.at(13));

  char date[16];
  std::snprintf(date, sizeof date, "%.4f", (before_last.day + stopped.day) / 2);
  const StoppedRun scheduled(steps, {{"restart_dates", date}});
  ASSERT_EQ(scheduled.scheduled_file.size(), stopped.stop_file.size()) << date;
  for (std::size_t record = 0; record < stopped.stop_file.size(); ++record) {
    EXPECT_TRUE(stopped.stop_file[record] == scheduled.scheduled_file[record])
        << "record " << record + 1;
  }
  EXPECT_EQ(scheduled.stop_file, scheduled.scheduled_file);
}

/// A console cannot be stopped, so it derives the reported variables only in the steps whose
/// outputs read them; a run that may be stopped derives them in every step. Every output of the
/// two is the same, the clock times aside, so each output derives what it prints in its own step.
TEST(RunModel, DerivingOnlyInTheStepsThatPrintChangesNoOutput) {
  struct Unstoppable : User {
    bool may_stop() const override { return false; }
  };
  const auto outputs_of = [](RunObserver& observer) {
    const EditedCase files(test_data_path("everything"), {{"end_day", "185.0"}});
    EXPECT_EQ(run_model(files.directory(), observer).ending, Ending::completed);
    std::map<std::string, std::string> outputs;
    for (const auto& entry : std::filesystem::directory_iterator(files.directory().path())) {
      const std::string name = entry.path().filename().string();
      if (name.ends_with(".npt") || name.starts_with("rso")) continue;
      std::string& kept = outputs[name];
      for (const std::string& line : files.files().read_lines(name)) {
        if (line.starts_with("Runtime statistics")) break;
        if (line.find(" on ") == std::string::npos || line.find(':') == std::string::npos) {
          kept += line + '\n';
        }
      }
    }
    return outputs;
  };
  User may_stop;
  Unstoppable console;
  const auto every_step = outputs_of(may_stop);
  const auto when_printed = outputs_of(console);
  ASSERT_GT(every_step.size(), 40U);
  for (const auto& [name, contents] : every_step) {
    EXPECT_TRUE(when_printed.contains(name) && when_printed.at(name) == contents) << name;
  }
}

TEST(RunModel, AnErrorBeatsAStopAndSparesTheRestartFile) {
  struct StopDuringAFailingStep : RunObserver {
    void show_status(const Model& /*model*/, int /*JW*/) override {
      wish = RunRequest::stop;
      throw RunError("the step failed");
    }
    RunRequest request() override { return wish; }
    RunRequest wish = RunRequest::proceed;
  } user;
  const StillCase files;
  files.set("close_window_switch", "ON");
  files.write("rso.opt", "from an earlier stop");
  const RunOutcome outcome = run_model(files.directory(), user);

  EXPECT_EQ(outcome.ending, Ending::failed);
  EXPECT_EQ(outcome.stop_message, "Runtime error - see hm.err");
  EXPECT_FALSE(outcome.close_window);
  EXPECT_EQ(files.read("rso.opt"), "from an earlier stop");
}

TEST(RunModel, AnAbandonedRunWritesNoRestartFileAndNoStatistics) {
  const StillCase files;
  User user(RunRequest::abandon, 3);
  EXPECT_EQ(run_model(files.directory(), user).ending, Ending::abandoned);
  EXPECT_FALSE(files.contains("rso.opt"));
  EXPECT_THAT(files.read("snapshot_1.opt"), Not(HasSubstr("Runtime statistics")));
}

/// It would take no step, and replace the results of an earlier run with headers alone.
TEST(RunModel, ARunThatStartsAfterItsEndIsRefused) {
  const StillCase files;
  files.set("start_day", "3.0");
  User user;
  const RunOutcome outcome = run_model(files.directory(), user);
  EXPECT_EQ(outcome.ending, Ending::failed);
  EXPECT_THAT(outcome.error_text,
              HasSubstr("end_day = \"     2.0\": must not be before start_day"));
  EXPECT_FALSE(files.contains("snapshot_1.opt"));
}

TEST(RunModel, WarningsAreKeptAndEveryEndingClosesAllFiles) {
  struct Warned : User {
    using User::User;
    void run_started(const Model& model) override {
      const_cast<Model&>(model).warnings.write_in_full("take care");
    }
  };
  const StillCase files;
  files.set("end_day", "1.6");
  const auto open_before = open_file_count();
  for (const bool series_damaged : {false, true}) {
    if (series_damaged) {
      // An inflow that rises past all reason after day 1.4 makes the computation fail.
      files.write("branch_inflow_1.npt",
                  "\n\n\n     1.0     0.0\n     1.4     0.0\n     1.5  1.0E12\n    30.0     0.0\n");
    }
    for (const RunRequest wish : {RunRequest::stop, RunRequest::abandon, RunRequest::proceed}) {
      Warned user(wish, 2);
      const bool failed = run_model(files.directory(), user).ending == Ending::failed;
      EXPECT_EQ(failed, series_damaged && wish == RunRequest::proceed);
      EXPECT_EQ(open_file_count(), open_before);
      // The damaged inflow is also warned of at start, before the run's own lines.
      EXPECT_THAT(files.read("hm.wrn"), HasSubstr("take care\n"));
      EXPECT_EQ(files.contains("hm.err"), failed);
    }
  }
}

TEST(RunModel, ACoefficientWithoutMeaningIsNamedAmongTheCausesOfTheFailureThatItBrings) {
  // Dying at -500 a day, the algae multiply until the nutrients are no longer finite.
  const EditedCase growing(test_data_path("everything"),
                           {{"algal_mortality_coefficient", "-500."}});
  RunObserver nobody;
  const RunOutcome outcome = run_model(growing.directory(), nobody);
  ASSERT_EQ(outcome.ending, Ending::failed);
  const std::string mortality =
      R"(hm_con.npt, line 700, columns 33-40, card "algal rates", algal_mortality_coefficient = )"
      R"("   -500.": is below 0, where a rate has no meaning)";
  EXPECT_THAT(growing.files().read("hm.wrn"), StartsWith(mortality));
  EXPECT_THAT(outcome.error_text,
              HasSubstr("is no longer a finite number in layer 9 of segment 9 at day 180.621\n"
                        "Input values that may be the cause:\n  " +
                        mortality));
}

TEST(RunModel, AFlowInM3ADayIsNamedAmongTheCausesOfTheFailureThatItBrings) {
  // The reservoir's main inflow typed in m3 a day renews the water body some 330 times a day: too
  // few to be sure of it at start, too many for the surface to stay stable.
  const EditedCase flooded(example_path("reservoir-water-quality"), {{"end_day", "3.0"}});
  const std::vector<std::string> lines = flooded.files().read_lines("branch_inflow_1.npt");
  std::string inflow;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    // Three lines of heading, then the day and the flow of each record.
    if (n < 3) {
      inflow += lines[n] + '\n';
      continue;
    }
    char flow[16];
    std::snprintf(flow, sizeof flow, "%8.0f", std::stod(lines[n].substr(8, 8)) * 86400.0);
    inflow += lines[n].substr(0, 8) + flow + '\n';
  }
  flooded.files().write("branch_inflow_1.npt", inflow);
  RunObserver nobody;
  const RunOutcome outcome = run_model(flooded.directory(), nobody);
  ASSERT_EQ(outcome.ending, Ending::failed);
  EXPECT_THAT(outcome.error_text,
              HasSubstr("Input values that may be the cause:\n  branch_inflow_1.npt, line 6, "
                        "columns 9-16, flow = \"  724896\": the flow is larger than 109000 m3/s "
                        "either way in 3 of the 3 records read at start, the largest of them "
                        "here; in a day that would pass 50 times the volume of waterbody 1, "
                        "188000000 m3 when its grid is full; is it in m3 a day rather than "
                        "m3/s?\n"));
  EXPECT_FALSE(flooded.files().contains("hm.wrn") &&
               flooded.files().read("hm.wrn").find("branch_inflow_1.npt") != std::string::npos)
      << "a warning at start would fire on sound floods of short reaches";
}

// Before the first step the state is the one that the inputs give. The dump of an earlier failure
// goes with the earlier diagnostics.
TEST(RunModel, AnErrorFoundBeforeTheFirstStepWritesNoDump) {
  const EditedCase files(test_data_path("still"));
  files.files().write("HMErrordump.opt", "of an earlier failure\n");
  files.remove("meteorological_1.npt");
  RunObserver nobody;
  const RunOutcome outcome = run_model(files.directory(), nobody);
  EXPECT_EQ(outcome.ending, Ending::failed);
  EXPECT_THAT(outcome.error_text, StartsWith("meteorological_1.npt: the file does not exist"));
  EXPECT_FALSE(files.files().contains("HMErrordump.opt"));
}

TEST(RunModel, TheDaysOfTheSeriesAreLookedAtBeforeAnyOutputIsOpened) {
  // Every series of this case runs from day 180 to day 211.
  RunObserver nobody;
  const EditedCase early(test_data_path("everything"), {{"start_day", "120.0"}});
  const RunOutcome started_early = run_model(early.directory(), nobody);
  const std::string late_weather =
      "meteorological_1.npt, line 4, columns 1-8, day = \"   180.0\": the series begins at day "
      "180, after the run starts at day 120";
  EXPECT_THAT(early.files().read("hm.wrn"), StartsWith(late_weather));
  ASSERT_EQ(started_early.ending, Ending::failed) << "sixty days of extended weather";
  EXPECT_THAT(started_early.error_text,
              HasSubstr("Input values that may be the cause:\n  " + late_weather));

  const EditedCase long_run(test_data_path("everything"), {{"end_day", "260.0"}});
  long_run.files().write("wl.opt", "from an earlier run\n");
  const RunOutcome refused = run_model(long_run.directory(), nobody);
  EXPECT_EQ(refused.ending, Ending::failed);
  EXPECT_THAT(refused.error_text,
              StartsWith("meteorological_1.npt, line 252, columns 1-8, day = \"   211.0\": the "
                         "series reaches only to day 211, and the run to day 260 would need a "
                         "later record\n"));
  for (const char* also : {"branch_outflow_1.npt, line 252", "wind_sheltering.npt, line 6"}) {
    EXPECT_THAT(refused.error_text, HasSubstr(also));
  }
  EXPECT_EQ(long_run.files().read("wl.opt"), "from an earlier run\n");
}

}  // namespace
}  // namespace pelmaridon
