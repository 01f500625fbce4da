// The real program on a real display.

#include <filesystem>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures/paths.hpp"
#include "fixtures/still_case.hpp"
#include "gui/status_template.hpp"
#include "window/desktop.hpp"

namespace pelmaridon {
namespace {

using testing::HasSubstr;
using testing::Not;

/// A case that keeps the window as busy as it can be, with a screen output at every step.
void make_restless(const StillCase& files) {
  files.make_endless();
  files.set("screen_frequencies", "0.0");
}

/// A wind and an inflow, so that the results depend on the first state and on every step.
void stir(const StillCase& files) {
  // Both series hold the same values from day 1 to day 9, so the end day of 2.0 set below lies
  // well inside them.
  files.write("branch_inflow_1.npt", "\n\n\n     1.0     5.0\n     9.0     5.0\n");
  files.write("meteorological_1.npt",
              "\n\n\n     1.0    20.0     5.0     6.0     1.0     5.0\n"
              "     9.0    20.0     5.0     6.0     1.0     5.0\n");
  // Replaces the end day that an earlier run used, which keeps this one short.
  files.set("end_day", "2.0");
  files.set("spreadsheet_frequencies", "0.25");
}

// Takes one window through a stop, a restart and a fresh run. Each part relies on the files and
// fields that the part before it left.
TEST(RealWindow, StopsRestartsAndRunsAgainWithTheResultsOfTheConsoleProgram) {
  const StillCase files;
  make_restless(files);
  Desktop desktop(files);
  // The pattern does not accept 0, so the stop comes after at least one whole day.
  ASSERT_TRUE(desktop.comes_to_show(field::elapsed_days, "[1-9][0-9]*"));
  EXPECT_EQ(desktop.read(field::status), "Executing");

  desktop.click(button::stop);
  ASSERT_TRUE(desktop.comes_to_show(field::status, "Execution stopped at ..:..:.. on ../../.."));
  EXPECT_TRUE(files.contains("rso.opt"));

  // Only a run that goes on from the stop can do without the initial profile.
  const std::string last_day = std::to_string(std::stoi(desktop.read(field::julian_day)) + 2);
  // Kept so that it can be put back before the fresh run, which starts from the profile again.
  const std::string profile = files.read("vertical_profile_1.npt");
  files.write("vertical_profile_1.npt", "");
  // Without a new end day the endless case would not reach a normal termination. A stop on day 5
  // gives 7.0.
  files.set("end_day", last_day + ".0");
  desktop.type("alt+e");
  ASSERT_TRUE(desktop.comes_to_show(field::status, "Normal termination at .*"));
  EXPECT_EQ(desktop.read(field::julian_day), last_day);

  files.write("vertical_profile_1.npt", profile);
  stir(files);
  const ScratchDirectory console_files;
  // Copied after stir and before the click, so that both programs begin with the same input.
  console_files.copy_case(files.directory().path());
  desktop.click(button::run);
  // The status still shows the normal termination of the run before. Waiting for day 2 first ties
  // the next check to the new run, since until then the day shown is two past the stop.
  ASSERT_TRUE(desktop.comes_to_show(field::julian_day, "2"));
  ASSERT_TRUE(desktop.comes_to_show(field::status, "Normal termination at .*"));
  ASSERT_EQ(ChildProcess({program_path("pelmaridon")}, console_files.directory().path()).wait(), 0);
  EXPECT_EQ(files.read("spreadsheet_1.opt"), console_files.read("spreadsheet_1.opt"));

  desktop.click(button::close);
  desktop.expect_clean_exit();
}

TEST(RealWindow, EscapeClosesItInMidRun) {
  const StillCase files;
  make_restless(files);
  Desktop desktop(files);
  // Any number will do: it shows that steps are being made when the key arrives.
  ASSERT_TRUE(desktop.comes_to_show(field::iterations, "[0-9]+"));
  desktop.type("Escape");
  desktop.expect_clean_exit();
  // Unlike a click on Stop, Escape leaves no rso.opt, and the snapshot breaks off before its
  // statistics.
  EXPECT_FALSE(files.contains("rso.opt"));
  EXPECT_THAT(files.read("snapshot_1.opt"), Not(HasSubstr("Runtime statistics")));
}

TEST(RealWindow, SaysThatTheControlFileIsMissing) {
  const ScratchDirectory files;
  Desktop desktop(files);
  ASSERT_TRUE(desktop.comes_to_show(field::status, "Could not open hm_con.npt"));
  desktop.type("alt+c");
  desktop.expect_clean_exit();
  EXPECT_TRUE(std::filesystem::is_empty(files.directory().path()));
}

TEST(RealWindow, ClosesItselfAtTheEndDayWhenAskedTo) {
  const StillCase files;
  files.set("close_window_switch", "ON");
  // No click or key is sent. The temporary is gone at the end of the statement, so the snapshot is
  // read after the program has ended.
  Desktop(files).expect_clean_exit();
  EXPECT_THAT(files.read("snapshot_1.opt"), HasSubstr("Normal termination at "));
}

TEST(RealWindow, WithoutADisplayItFailsBeforeItTouchesAnyResult) {
  const StillCase files;
  ChildProcess program({"DISPLAY=", program_path("pelmaridon_gui")}, files.directory().path());
  EXPECT_NE(program.wait(), 0);
  EXPECT_THAT(program.errors(), HasSubstr("display"));
  EXPECT_FALSE(files.contains("snapshot_1.opt"));
}

}  // namespace
}  // namespace pelmaridon
