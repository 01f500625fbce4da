// The console program itself: what it prints, the files that it leaves and its exit status.

#include <algorithm>
#include <cctype>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures/child_process.hpp"
#include "fixtures/paths.hpp"
#include "fixtures/still_case.hpp"
#include "support/text.hpp"

namespace pelmaridon {
namespace {

namespace fs = std::filesystem;
using testing::AllOf;
using testing::EndsWith;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing::StartsWith;

ChildProcess start_console(const ScratchDirectory& files) {
  return ChildProcess({program_path("pelmaridon")}, files.directory().path());
}

std::string end_line(std::string_view text) { return pad_right(text, 72) + '\n'; }

TEST(Console, ANormalRunReportsItsProgressAndRemovesEarlierComplaints) {
  const StillCase files;
  files.set("max_time_steps", "30.0");
  files.write("hm.err", "from an earlier run\n");
  files.write("hm.wrn", "from an earlier run\n");
  ChildProcess program = start_console(files);

  EXPECT_EQ(program.wait(), 0);
  EXPECT_THAT(program.output(),
              MatchesRegex("JDAY =      1.000 DLT =    30. DLTAV =    30. NV = 0\n"
                           "JDAY =      2.000 DLT =    30. DLTAV =    30. NV = 0\n"
                           "Normal termination at ..:..:.. on ../../.. {30}\n"));
  EXPECT_EQ(program.errors(), "");
  for (const char* name : {"hm.err", "hm.wrn", "HMErrordump.opt", "rso.opt"}) {
    EXPECT_FALSE(files.contains(name)) << name;
  }
}

TEST(Console, WithoutAControlFileItFailsAndWritesNoFile) {
  const ScratchDirectory files;
  ChildProcess program = start_console(files);

  EXPECT_EQ(program.wait(), 1);
  EXPECT_EQ(program.output(), end_line("Could not open hm_con.npt"));
  EXPECT_TRUE(fs::is_empty(files.directory().path()));
}

TEST(Console, AFaultInTheInputIsNamedAndLeavesEarlierResultsAlone) {
  struct Fault {
    std::function<void(const StillCase&)> damage;
    const char* message;
  };
  const auto without = [](const char* name) {
    return [name](const StillCase& files) { fs::remove(files.path(name)); };
  };
  const Fault faults[] = {
      {[](const StillCase& files) { files.set("end_day", "1O.0"); },
       R"(hm_con.npt, line 28, columns 17-24, card "run period", end_day = "    1O.0")"},
      {[](const StillCase& files) {
         const std::string text = files.read("hm_con.npt");
         files.write("hm_con.npt", text.substr(0, text.find("run1         1.0")));
       },
       "hm_con.npt, line 28"},
      {[](const StillCase& files) { files.write("HM_con_anc.npt", "one line\n"); },
       "HM_con_anc.npt, line 2"},
      {without("geometry_1.npt"), R"(hm_con.npt, line 760, columns 9-80, card "geometry file", )"
                                  R"(geometry_file_name = "geometry_1.npt": the file does not)"},
      {without("graph.npt"), "graph.npt"},
      {without("vertical_profile_1.npt"), "vertical_profile_1.npt"},
      {without("meteorological_1.npt"), "meteorological_1.npt"},
      {[](const StillCase& files) { files.set("restart_input_switch", "ON"); }, "rso.opt"},
  };
  for (const auto& [damage, message] : faults) {
    SCOPED_TRACE(message);
    const StillCase files;
    files.write("snapshot_1.opt", "earlier results\n");
    damage(files);
    ChildProcess program = start_console(files);

    EXPECT_EQ(program.wait(), 1);
    EXPECT_EQ(program.output(), end_line("Runtime error - see hm.err"));
    EXPECT_THAT(program.errors(), StartsWith(message));
    EXPECT_EQ(files.read("hm.err"), program.errors());
    EXPECT_FALSE(files.contains("hm.wrn"));
    EXPECT_EQ(files.read("snapshot_1.opt"), "earlier results\n");
  }
}

TEST(Console, AnErrorInMidRunEndsTheOutputsAndDumpsTheState) {
  const StillCase files;
  // A damaged record, which the run reads on day 1.5.
  files.write("branch_inflow_1.npt",
              "\n\n\n     1.0     0.0\n     1.5     0.0\n     2.0    zero\n");
  ChildProcess program = start_console(files);

  EXPECT_EQ(program.wait(), 1);
  EXPECT_THAT(program.output(), EndsWith(end_line("Runtime error - see hm.err")));
  EXPECT_THAT(files.read("hm.err"), StartsWith("branch_inflow_1.npt, line 6"));
  EXPECT_THAT(files.read("snapshot_1.opt"),
              AllOf(HasSubstr("\n\nRuntime error - see hm.err\n\nRuntime statistics\n"),
                    EndsWith(" min\n")));
  EXPECT_THAT(files.read("HMErrordump.opt"), StartsWith(" JDAY 1.5"));
}

TEST(Console, AFullDiskIsAnErrorThatNamesTheFile) {
  const StillCase files;
  fs::create_symlink("/dev/full", files.path("spreadsheet_1.opt"));
  ChildProcess program = start_console(files);

  EXPECT_EQ(program.wait(), 1);
  EXPECT_THAT(program.output(), EndsWith(end_line("Runtime error - see hm.err")));
  EXPECT_THAT(files.read("hm.err"), HasSubstr("spreadsheet_1.opt"));
}

TEST(Console, AnOutputThatWouldTakeThePlaceOfAnInputIsRefusedAndTheInputKept) {
  for (const char* input : {"geometry_1.npt", "hm_con.npt", "METEOROLOGICAL_1.NPT"}) {
    SCOPED_TRACE(input);
    const StillCase files;
    std::string control = files.read("hm_con.npt");
    control.replace(control.find("        snapshot_1.opt"), 22, std::string(8, ' ') + input);
    files.write("hm_con.npt", control);
    std::string file = input;
    std::ranges::transform(file, file.begin(), [](unsigned char c) { return std::tolower(c); });
    const std::string before = files.read(file);
    ChildProcess program = start_console(files);

    EXPECT_EQ(program.wait(), 1);
    EXPECT_THAT(program.errors(),
                AllOf(HasSubstr(R"(The output ")" + std::string(input)),
                      HasSubstr(R"(card "snapshot file")"), HasSubstr(R"(is the input ")" + file)));
    EXPECT_EQ(files.read(file), before);
  }
}

TEST(Console, ASecondRunInTheSameDirectoryRefusesAndTouchesNothing) {
  const StillCase files;
  files.make_endless();
  ChildProcess first = start_console(files);
  ASSERT_TRUE(eventually([&] { return first.output().find("JDAY") != std::string::npos; }));
  const std::string snapshot = files.read("snapshot_1.opt");

  ChildProcess second = start_console(files);
  EXPECT_EQ(second.wait(), 1);
  EXPECT_THAT(second.errors(), HasSubstr("Another run is using this directory"));
  EXPECT_TRUE(first.running());
  EXPECT_EQ(files.read("snapshot_1.opt"), snapshot);
  EXPECT_FALSE(files.contains("hm.err"));
}

/// Without "hm.err", the reasons are on standard error alone, and the last line says so.
TEST(Console, AnErrorFileThatCannotBeWrittenSendsTheUserToStandardError) {
  const StillCase files;
  fs::create_directory(files.path("hm.err"));
  ChildProcess program = start_console(files);

  EXPECT_EQ(program.wait(), 1);
  EXPECT_THAT(program.output(), EndsWith(end_line("Runtime error - see standard error")));
  EXPECT_THAT(program.errors(), HasSubstr("Could not create hm.err: a folder has the name"));
}

/// A run killed at any moment leaves whole restart files, and goes on from the newest to the
/// end.
TEST(Console, AKilledRunGoesOnFromItsNewestRestartFileToTheSameEnd) {
  const auto prepare = [](const StillCase& files) {
    files.make_endless();
    files.set("end_day", "300.0");
    files.set("restart_output_switch", "ON");
    files.set("restart_date_count", "1");
    files.set("restart_dates", "1.0");
    files.set("restart_frequencies", "10.0");
  };
  const StillCase unbroken;
  prepare(unbroken);
  ASSERT_EQ(start_console(unbroken).wait(), 0);

  const StillCase killed;
  prepare(killed);
  const auto newest_restart = [&] {
    int newest = 0;
    for (const auto& entry : fs::directory_iterator(killed.directory().path())) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("rso") && name.ends_with(".opt") && name.size() > 7) {
        newest = std::max(newest, std::stoi(name.substr(3)));
      }
    }
    return newest;
  };
  for (const int kill_after : {50, 150}) {
    ChildProcess program = start_console(killed);
    ASSERT_TRUE(eventually([&] { return newest_restart() >= kill_after || !program.running(); }));
    program.send(SIGKILL);
    ASSERT_EQ(program.wait(), -SIGKILL) << "the run ended before it could be killed";
    killed.set("restart_input_switch", "ON");
    std::string control = killed.read("hm_con.npt");
    const std::size_t name = control.find('\n', control.find("\nrestart_file_name\n") + 1) + 1;
    control.replace(name, control.find('\n', name) - name,
                    "        rso" + std::to_string(newest_restart()) + ".opt");
    killed.write("hm_con.npt", control);
  }
  ASSERT_EQ(start_console(killed).wait(), 0);

  // The last restart file is whole and of the same layout as the unbroken run's.
  EXPECT_EQ(killed.read("rso291.opt").size(), unbroken.read("rso291.opt").size());
}

}  // namespace
}  // namespace pelmaridon
