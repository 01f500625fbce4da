#include "driver/run_model.hpp"

#include <filesystem>
#include <iterator>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures/edited_case.hpp"
#include "fixtures/paths.hpp"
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

TEST(RunModel, ARunThatStartsAfterItsEndTakesNoStep) {
  const StillCase files;
  files.set("start_day", "3.0");
  User user;
  EXPECT_EQ(run_model(files.directory(), user).ending, Ending::completed);
  EXPECT_THAT(files.read("snapshot_1.opt"), HasSubstr("    Total iterations   = 0\n"
                                                      "    # of violations    = 0\n"
                                                      "    % violations       = 0.00\n"));
}

TEST(RunModel, WarningsAreKeptAndEveryEndingClosesAllFiles) {
  struct Warned : User {
    using User::User;
    void run_started(const Model& model) override {
      const_cast<Model&>(model).warnings.write("take care");
    }
  };
  const StillCase files;
  files.set("end_day", "1.6");
  const auto open_before = open_file_count();
  for (const bool series_damaged : {false, true}) {
    if (series_damaged) {
      // Left for the run to find, which reads the third record on day 1.5.
      files.write("branch_inflow_1.npt",
                  "\n\n\n     1.0     0.0\n     1.5     0.0\n     2.0    zero\n");
    }
    for (const RunRequest wish : {RunRequest::stop, RunRequest::abandon, RunRequest::proceed}) {
      Warned user(wish, 2);
      const bool failed = run_model(files.directory(), user).ending == Ending::failed;
      EXPECT_EQ(failed, series_damaged && wish == RunRequest::proceed);
      EXPECT_EQ(open_file_count(), open_before);
      EXPECT_EQ(files.read("hm.wrn"), "take care\n");
      EXPECT_EQ(files.contains("hm.err"), failed);
    }
  }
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
