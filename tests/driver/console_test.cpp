// The console program itself: what it prints, the files that it leaves and its exit status.

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures/child_process.hpp"
#include "fixtures/paths.hpp"
#include "fixtures/restart_records.hpp"
#include "fixtures/still_case.hpp"
#include "support/text.hpp"

namespace pelmaridon {
namespace {

namespace fs = std::filesystem;
using testing::AllOf;
using testing::EndsWith;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing::Not;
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
  files.write("HMErrordump.opt", "from an earlier run\n");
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

/// A control file that is no file at all is named for what it is, and nothing is written.
TEST(Console, AControlFileThatIsNoFileIsNamedForWhatItIs) {
  struct Kind {
    std::function<void(const std::string&)> make;
    const char* what;
  };
  const Kind kinds[] = {
      {[](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
       "a pipe (FIFO)"},
      {[](const std::string& path) { fs::create_directory(path); }, "a folder"},
      {[](const std::string& path) { fs::create_symlink("/dev/null", path); },
       "a character device"},
  };
  for (const auto& [make, what] : kinds) {
    SCOPED_TRACE(what);
    const ScratchDirectory files;
    make(files.path("hm_con.npt"));
    ChildProcess program = start_console(files);

    EXPECT_EQ(program.wait(), 1);
    EXPECT_EQ(program.output(), end_line("Could not open hm_con.npt"));
    EXPECT_EQ(program.errors(),
              "hm_con.npt: the name is that of " + std::string(what) + ", not of a file\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(files.directory().path()), {}), 1);
  }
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
  // An inflow that rises past all reason after day 1.4, which no surface can take.
  files.write("branch_inflow_1.npt",
              "\n\n\n     1.0     0.0\n     1.4     0.0\n     1.5  1.0E12\n    30.0     0.0\n");
  ChildProcess program = start_console(files);

  EXPECT_EQ(program.wait(), 1);
  EXPECT_THAT(program.output(), EndsWith(end_line("Runtime error - see hm.err")));
  EXPECT_THAT(files.read("hm.err"),
              StartsWith("Water surface above the top of the grid on day 1.4"));
  EXPECT_THAT(files.read("snapshot_1.opt"),
              AllOf(HasSubstr("\n\nRuntime error - see hm.err\n\nRuntime statistics\n"),
                    EndsWith(" min\n")));
  EXPECT_THAT(files.read("HMErrordump.opt"), StartsWith(" JDAY 1.4"));
}

/// A disk that fills up in mid-run, as a limit on the size of a file: the snapshot, the largest
/// output, is the first that a limit of 16 blocks stops. The write that would pass the limit fails
/// with an error, whether or not the shell ignores the signal that it sends.
TEST(Console, AnOutputThatCannotBeWrittenIsAnErrorThatNamesTheFile) {
  for (const char* ignore : {"", "trap '' XFSZ; "}) {
    SCOPED_TRACE(ignore);
    const StillCase files;
    ChildProcess program({"sh", "-c", std::string(ignore) + R"(ulimit -f 16; exec "$0")",
                          program_path("pelmaridon")},
                         files.directory().path());

    EXPECT_EQ(program.wait(), 1);
    EXPECT_THAT(program.output(), EndsWith(end_line("Runtime error - see hm.err")));
    EXPECT_THAT(files.read("hm.err"), StartsWith("Could not write snapshot_1.opt: File too large"));
    EXPECT_FALSE(files.contains("hm.lock"));
  }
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

/// The snapshot given the name of a file that the run also writes, under a card or of itself:
/// the lock, the warnings and the stop's restart file among them, which would be removed or
/// written over when their time came.
TEST(Console, AnOutputThatSharesItsNameWithAnotherIsRefusedNamingBoth) {
  struct Clash {
    const char* name;
    const char* other_place;
  };
  const Clash clashes[] = {
      {"spreadsheet_1.opt", R"(card "spreadsheet file")"},
      {"flowbal.opt", "(a file of fixed name)"},
      {"wl.opt", "(a file of fixed name)"},
      {"hm.lock", "(a file of fixed name)"},
      {"hm.wrn", "(a file of fixed name)"},
      {"rso.opt", "(a file of fixed name)"},
      {"lnk/spreadsheet_1.opt",
       R"(card "spreadsheet file", hm_con.npt line 844) is the same file as the output)"},
  };
  for (const auto& [name, other_place] : clashes) {
    SCOPED_TRACE(name);
    const StillCase files;
    std::string control = files.read("hm_con.npt");
    control.replace(control.find("        snapshot_1.opt"), 22, std::string(8, ' ') + name);
    files.write("hm_con.npt", control);
    // One folder under two names, which the system resolves to one.
    fs::create_directory_symlink(".", files.path("lnk"));
    ChildProcess program = start_console(files);

    EXPECT_EQ(program.wait(), 1);
    EXPECT_THAT(program.errors(), AllOf(HasSubstr('"' + std::string(name) + '"'),
                                        HasSubstr(R"(card "snapshot file", hm_con.npt line 832)"),
                                        HasSubstr(other_place)));
    EXPECT_FALSE(files.contains("flowbal.opt"));
  }
}

/// An input named like a file that the run removes, writes or holds before it reads anything
/// would be lost first; the run is refused, touching nothing. So it is when a fault earlier in the
/// control file hides which card a line is: the run would fail, but only after the loss.
TEST(Console, AnInputNamedLikeOneOfTheRunsOwnFilesIsRefusedAndKept) {
  for (const bool fault_before : {false, true}) {
    for (const char* name : {"hm.wrn", "hm.err", "hm.lock", "HMErrordump.opt"}) {
      SCOPED_TRACE(std::string(name) + (fault_before ? " after a fault" : ""));
      const StillCase files;
      const std::string weather = files.read("meteorological_1.npt");
      files.write(name, weather);
      std::string control = files.read("hm_con.npt");
      control.replace(control.find("        meteorological_1.npt"), 28, std::string(8, ' ') + name);
      files.write("hm_con.npt", control);
      if (fault_before) files.set("end_day", "1O.0");
      ChildProcess program = start_console(files);

      EXPECT_EQ(program.wait(), 1);
      EXPECT_EQ(program.output(), end_line("Runtime error - see standard error"));
      const std::string field = fault_before ? ""
                                             : "card \"meteorological file\", "
                                               "meteorological_file_name = ";
      EXPECT_EQ(program.errors(), "hm_con.npt, line 763, columns 9-80, " + field + '"' + name +
                                      R"(": the file named here is ")" + name +
                                      R"(", which the run removes or writes of itself: give it )"
                                      "another name; nothing has been changed\n");
      EXPECT_EQ(files.read(name), weather);
      for (const char* other : {"hm.wrn", "hm.err", "hm.lock", "HMErrordump.opt", "wl.opt"}) {
        EXPECT_EQ(files.contains(other), std::string_view(other) == name) << other;
      }
    }
  }
}

/// Every file of a directory, by name, with what it holds.
std::map<std::string, std::string> contents_of(const ScratchDirectory& files) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : fs::directory_iterator(files.directory().path())) {
    contents[entry.path().filename().string()] = files.read(entry.path().filename().string());
  }
  return contents;
}

/// `pelmaridon ../river`, typed in the directory of another case, would run that other case
/// again. An argument is refused, and neither directory touched.
TEST(Console, AnArgumentIsRefusedWithTheUsageAndTouchesNothing) {
  const StillCase river;
  river.set("max_time_steps", "30.0");
  ASSERT_EQ(start_console(river).wait(), 0);
  const std::map<std::string, std::string> results = contents_of(river);
  const StillCase other;
  const std::map<std::string, std::string> inputs = contents_of(other);

  for (const std::string& argument :
       {river.directory().path(), std::string("--help"), std::string()}) {
    SCOPED_TRACE(argument);
    ChildProcess program({program_path("pelmaridon"), argument}, other.directory().path());

    EXPECT_EQ(program.wait(), 2);
    EXPECT_EQ(program.errors(),
              "usage: pelmaridon (no arguments: it runs the case in the working directory)\n");
    EXPECT_EQ(program.output(), "");
    EXPECT_TRUE(contents_of(river) == results);
    EXPECT_TRUE(contents_of(other) == inputs);
  }
}

/// A variant made of links to every file of a finished run, with a control file of its own:
/// its results are files of its own, and the first run's are kept as they were.
TEST(Console, AVariantMadeOfLinksWritesNoResultThroughThem) {
  const StillCase first;
  first.set("max_time_steps", "30.0");
  std::vector<std::string> inputs;
  for (const auto& entry : fs::directory_iterator(first.directory().path())) {
    inputs.push_back(entry.path().filename().string());
  }
  ASSERT_EQ(start_console(first).wait(), 0);
  const std::map<std::string, std::string> finished = contents_of(first);

  const ScratchDirectory variant;
  for (const auto& [name, contents] : finished) {
    fs::create_symlink(first.path(name), variant.path(name));
  }
  std::string control = finished.at("hm_con.npt");
  control.replace(control.find("Still basin"), 11, "Still basin, variant");
  fs::remove(variant.path("hm_con.npt"));
  variant.write("hm_con.npt", control);
  ASSERT_EQ(start_console(variant).wait(), 0);

  for (const auto& [name, contents] : finished) {
    EXPECT_EQ(first.read(name), contents) << name;
    const bool input = std::ranges::find(inputs, name) != inputs.end();
    EXPECT_EQ(fs::is_symlink(variant.path(name)), input && name != "hm_con.npt") << name;
  }
  EXPECT_THAT(variant.read("snapshot_1.opt"), HasSubstr("Still basin, variant"));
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

/// Whether a line holds the clock, as " at hh:mm:ss on mm/dd/yy" does.
bool stamped_with_the_clock(std::string_view line) {
  constexpr std::string_view shape = " at ..:..:.. on ../../..";
  for (std::size_t at = line.find(" at "); at != std::string_view::npos;
       at = line.find(" at ", at + 1)) {
    const std::string_view part = line.substr(at, shape.size());
    if (part.size() == shape.size() &&
        std::ranges::equal(part, shape, [](char c, char s) { return s == '.' || c == s; })) {
      return true;
    }
  }
  return false;
}

/// A restart file's records, but for the processor times and the next day of the time series: a
/// restarted run begins them at its first step and counts their interval from there.
std::string without_processor_times(const std::string& file) {
  std::vector<std::string> records = split_records(file);
  constexpr std::size_t processor_time_bytes = 2 * sizeof(double);
  records.front().replace(records.front().size() - processor_time_bytes, processor_time_bytes,
                          processor_time_bytes, '\0');
  // The next output days: the snapshot's of the one waterbody, then the time series'.
  constexpr std::size_t time_series_day = sizeof(double);
  records.at(3).replace(time_series_day, sizeof(double), sizeof(double), '\0');
  return join_records(records);
}

/// The lines of a text output but for those with the clock or the processor time.
std::vector<std::string> without_clock_lines(const ScratchDirectory& files,
                                             const std::string& name) {
  std::vector<std::string> lines = files.read_lines(name);
  std::erase_if(lines, [](const std::string& line) {
    return stamped_with_the_clock(line) || line.find("CPU runtime") != std::string::npos;
  });
  return lines;
}

/// Every line of the text outputs of two runs is the same, neither lost nor doubled, but for those
/// with the clock or the processor time and, after a restart, those of the time series' schedule,
/// which a restart shifts to its first step.
void expect_same_text_outputs(const ScratchDirectory& run, const ScratchDirectory& unbroken,
                              bool restarted) {
  const auto on_time_series_schedule = [](const std::string& name) {
    return name.starts_with("time_series") || name == "wl.opt";
  };
  int compared = 0;
  for (const auto& entry : fs::directory_iterator(unbroken.directory().path())) {
    const std::string name = entry.path().filename().string();
    if (!name.ends_with(".opt") || name.starts_with("rso") ||
        (restarted && on_time_series_schedule(name))) {
      continue;
    }
    EXPECT_EQ(without_clock_lines(run, name), without_clock_lines(unbroken, name)) << name;
    ++compared;
  }
  EXPECT_GE(compared, 3);
}

/// Makes the next run read this restart file at its start.
void restart_from(const StillCase& files, const std::string& restart_file) {
  files.set("restart_input_switch", "ON");
  std::string control = files.read("hm_con.npt");
  const std::size_t name = control.find('\n', control.find("\nrestart_file_name\n") + 1) + 1;
  control.replace(name, control.find('\n', name) - name, "        " + restart_file);
  files.write("hm_con.npt", control);
}

/// Up to day 300, with a restart file every 10 days.
void prepare_long_run(const StillCase& files) {
  files.make_endless();
  files.set("end_day", "300.0");
  files.write_restart_files("1.0", "10.0");
}

/// Two copies of a run to day 300: one run unbroken to its end, the other to be broken off and
/// continued, which has to end in the same state to the bit.
struct BrokenLongRun {
  BrokenLongRun() {
    prepare_long_run(unbroken);
    prepare_long_run(broken);
    EXPECT_EQ(start_console(unbroken).wait(), 0);
  }

  void expect_same_end() const {
    EXPECT_TRUE(without_processor_times(broken.read("rso291.opt")) ==
                without_processor_times(unbroken.read("rso291.opt")));
    expect_same_text_outputs(broken, unbroken, true);
  }

  const StillCase unbroken;
  const StillCase broken;
};

/// A run killed at any moment leaves whole restart files, and goes on from the newest to the
/// end.
TEST(Console, AKilledRunGoesOnFromItsNewestRestartFileToTheSameEnd) {
  const BrokenLongRun runs;
  const StillCase& killed = runs.broken;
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
    restart_from(killed, "rso" + std::to_string(newest_restart()) + ".opt");
  }
  ASSERT_EQ(start_console(killed).wait(), 0);
  runs.expect_same_end();
}

/// What the earlier run told stays in hm.wrn when a run goes on from its restart file, as its rows
/// stay in the outputs: a run that has nothing to tell leaves the file as it was, and one that has
/// tells it after a line that names the file and day that it goes on from, and standard error
/// counts its own. A run that goes on from the same day again takes the place of the one before.
TEST(Console, GoingOnKeepsWhatTheEarlierRunTold) {
  const StillCase files;
  files.set("end_day", "3.0");
  files.write_restart_files("1.5", "10.0");
  files.set("volume_balance_word", "on");
  ASSERT_EQ(start_console(files).wait(), 0);
  const std::string told = files.read("hm.wrn");
  ASSERT_THAT(told, HasSubstr("in lower case"));

  files.set("volume_balance_word", "ON");
  restart_from(files, "rso1.opt");
  ChildProcess quiet = start_console(files);
  EXPECT_EQ(quiet.wait(), 0) << quiet.errors();
  EXPECT_EQ(files.read("hm.wrn"), told);
  EXPECT_EQ(quiet.errors(), "");

  files.set("energy_balance_word", "on");
  const std::string heading =
      "The run goes on from rso1.opt, day 1.500; the lines above are those of the runs before it\n";
  for (int again = 0; again < 2; ++again) {
    ChildProcess warned = start_console(files);
    EXPECT_EQ(warned.wait(), 0) << warned.errors();
    const std::string now = files.read("hm.wrn");
    EXPECT_THAT(now, StartsWith(told + heading));
    EXPECT_THAT(now.substr(told.size() + heading.size()), HasSubstr("energy_balance_word"));
    EXPECT_EQ(now.find(heading), now.rfind(heading));
    EXPECT_EQ(warned.errors(),
              "1 warning about the input found at start, each with its place, "
              "in hm.wrn\n");
  }

  // Temperatures that are too wide for their field once scaled, even without their decimals:
  // warnings of the computation, which standard error counts at the end as this run's own.
  std::string names = files.read("graph.npt");
  names.replace(names.find("(F10.5)       1.0"), 17, "(F10.5)     1.0E9");
  files.write("graph.npt", names);
  ChildProcess wide = start_console(files);
  EXPECT_EQ(wide.wait(), 0) << wide.errors();
  EXPECT_THAT(files.read("hm.wrn"), StartsWith(told + heading));
  EXPECT_THAT(wide.errors(), testing::MatchesRegex(".*1 warning about the input and [0-9]+ values? "
                                                   "too wide for (its|their) fields? of this run, "
                                                   "each with its place, in hm.wrn after those of "
                                                   "the runs before it\n"));

  // A fresh start tells only its own.
  files.set("restart_input_switch", "OFF");
  ASSERT_EQ(start_console(files).wait(), 0);
  EXPECT_THAT(files.read("hm.wrn"), testing::Not(HasSubstr("goes on from")));
}

/// A reader of the progress lines that has gone, as `pelmaridon | head -1` leaves it, ends only
/// the progress lines: the run writes its files to its end day and ends as it would have.
TEST(Console, AClosedStandardOutputEndsOnlyTheProgressLines) {
  const auto prepare = [](const StillCase& files) {
    files.make_endless();
    files.set("end_day", "60.0");
  };
  const StillCase unbroken;
  prepare(unbroken);
  ASSERT_EQ(start_console(unbroken).wait(), 0);

  const StillCase closed;
  prepare(closed);
  // The program's status goes to a file, since a pipeline gives the status of its last program.
  ChildProcess pipeline(
      {"sh", "-c", R"({ "$0"; echo $? >status; } | head -n 1)", program_path("pelmaridon")},
      closed.directory().path());
  EXPECT_EQ(pipeline.wait(), 0);
  EXPECT_THAT(pipeline.output(), MatchesRegex("JDAY = [^\n]*\n"));
  EXPECT_EQ(pipeline.errors(), "");
  EXPECT_EQ(closed.read("status"), "0\n");
  expect_same_text_outputs(closed, unbroken, false);
}

/// Started without some of standard input, output and error, as a daemon may start it, the run
/// has the null device in their place: else its lock, or an output, would take the first free
/// number, and receive its progress lines and messages.
TEST(Console, StandardStreamsClosedAtTheStartAreTheNullDevice) {
  struct Closed {
    const char* redirections;
    std::vector<int> streams;
  };
  const Closed cases[] = {{">&-", {1}}, {"2>&-", {2}}, {"<&- >&- 2>&-", {0, 1, 2}}};
  for (const auto& [redirections, streams] : cases) {
    SCOPED_TRACE(redirections);
    const StillCase files;
    files.make_endless();
    ChildProcess program(
        {"sh", "-c", std::string(R"(exec "$0" )") + redirections, program_path("pelmaridon")},
        files.directory().path());
    ASSERT_TRUE(eventually([&] { return files.contains("hm.lock") || !program.running(); }));
    for (const int stream : streams) {
      const fs::path open_file =
          "/proc/" + std::to_string(program.id()) + "/fd/" + std::to_string(stream);
      EXPECT_EQ(fs::read_symlink(open_file), "/dev/null") << stream;
    }
    program.send(SIGTERM);

    EXPECT_EQ(program.wait(), 128 + SIGTERM);
    EXPECT_THAT(files.read("hm.err"), StartsWith("Stopped by SIGTERM"));
    EXPECT_TRUE(files.contains("rso.opt"));
  }
}

/// A run whose directory is removed under it has nowhere left to keep its results, though every
/// write to its open files succeeds: it ends as failed, saying why, and not as a normal end. A
/// stop by a signal then leaves no restart file to go on from, so it ends as failed too.
TEST(Console, ARunWhoseDirectoryIsRemovedEndsAsFailed) {
  for (const int signal : {0, SIGTERM}) {
    SCOPED_TRACE(signal);
    const StillCase files;
    files.make_endless();
    if (signal == 0) files.set("end_day", "200.0");
    ChildProcess program = start_console(files);
    ASSERT_TRUE(eventually([&] { return program.output().find("JDAY") != std::string::npos; }));
    fs::remove_all(files.directory().path());
    ASSERT_TRUE(program.running()) << "the run ended before its directory could be removed";
    if (signal != 0) program.send(signal);

    EXPECT_EQ(program.wait(), 1);
    EXPECT_THAT(
        program.errors(),
        StartsWith("The run directory was removed during the run, and its results with it\n"));
    EXPECT_THAT(program.errors(), Not(HasSubstr("can go on from")));
    EXPECT_THAT(program.output(), EndsWith(end_line("Runtime error - see standard error")));
  }
}

/// Every text output that a run has left ends at a whole line.
void expect_whole_lines(const ScratchDirectory& files) {
  for (const auto& entry : fs::directory_iterator(files.directory().path())) {
    const std::string name = entry.path().filename().string();
    if (!name.ends_with(".opt") || name.starts_with("rso")) continue;
    const std::string text = files.read(name);
    EXPECT_TRUE(text.empty() || text.back() == '\n') << name;
  }
}

/// What a run that the signal of this name stopped leaves and says on standard error.
void expect_stopped_by(const std::string& name, const StillCase& files, const std::string& errors) {
  EXPECT_THAT(errors, MatchesRegex("Stopped by " + name +
                                   " on day [0-9]+\\.[0-9]{3}; the run can go on from rso.opt\n"));
  EXPECT_EQ(files.read("hm.err"), errors);
  EXPECT_GE(split_records(files.read("rso.opt")).size(), 16U);
  EXPECT_FALSE(files.contains("rso.opt.tmp"));
  EXPECT_FALSE(files.contains("HMErrordump.opt"));
  EXPECT_FALSE(files.contains("hm.lock"));
  expect_whole_lines(files);
}

/// A batch scheduler at its time limit or with its notice before it, a user at the terminal, a
/// closed terminal and a limit on processor time stop the run as the window's Stop does, and the
/// status says which of them did.
TEST(Console, ASignalStopsTheRunWithARestartFileToGoOnFrom) {
  const std::pair<int, std::string> signals[] = {
      {SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"},   {SIGHUP, "SIGHUP"},
      {SIGUSR1, "SIGUSR1"}, {SIGUSR2, "SIGUSR2"}, {SIGXCPU, "SIGXCPU"},
  };
  for (const auto& [signal, name] : signals) {
    SCOPED_TRACE(name);
    const StillCase files;
    files.make_endless();
    ChildProcess program = start_console(files);
    ASSERT_TRUE(eventually([&] { return program.output().find("JDAY") != std::string::npos; }));
    program.send(signal);

    EXPECT_EQ(program.wait(), 128 + signal);
    expect_stopped_by(name, files, program.errors());
    EXPECT_THAT(program.output(), MatchesRegex("(JDAY = [^\n]*\n)+Execution stopped at "
                                               "..:..:.. on ../../.. {31}\n"));
  }
}

/// A limit on processor time, as a batch scheduler may set it, stops the run at its soft limit.
TEST(Console, ALimitOnProcessorTimeStopsTheRunWithARestartFile) {
  const StillCase files;
  files.make_endless();
  ChildProcess program({"sh", "-c", R"(ulimit -S -t 1; exec "$0")", program_path("pelmaridon")},
                       files.directory().path());

  EXPECT_EQ(program.wait(), 128 + SIGXCPU);
  expect_stopped_by("SIGXCPU", files, program.errors());
}

/// What the stop leaves is the unbroken run's state at the step that was not begun.
TEST(Console, ARunStoppedByASignalGoesOnFromItsRestartFileToTheSameEnd) {
  const BrokenLongRun runs;
  const StillCase& stopped = runs.broken;
  ChildProcess program = start_console(stopped);
  ASSERT_TRUE(eventually([&] { return stopped.contains("rso51.opt") || !program.running(); }));
  program.send(SIGTERM);
  ASSERT_EQ(program.wait(), 128 + SIGTERM) << "the run ended before it could be stopped";
  restart_from(stopped, "rso.opt");
  ASSERT_EQ(start_console(stopped).wait(), 0);
  runs.expect_same_end();
}

/// Asked again while it stops, the program ends at once, of the signal, and leaves no restart
/// file that is cut: each is written under another name and renamed once whole.
TEST(Console, ASecondSignalEndsTheRunAtOnce) {
  const StillCase files;
  files.make_endless();
  ChildProcess program = start_console(files);
  ASSERT_TRUE(eventually([&] { return program.output().find("JDAY") != std::string::npos; }));
  // Two of one signal that come together may be taken as one.
  program.send(SIGTERM);
  program.send(SIGINT);

  EXPECT_THAT(program.wait(), testing::AnyOf(-SIGTERM, -SIGINT));
  if (files.contains("rso.opt")) {
    EXPECT_GE(split_records(files.read("rso.opt")).size(), 16U);
  }
}

/// Standard output into a pipe, as `pelmaridon | reader` gives it, for the test to read or not.
class ProgressPipe {
 public:
  ProgressPipe() {
    const std::string path = place_.path("progress");
    if (::mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("no pipe");
    // Opened first, so that the program's opening does not wait for a reader.
    reader_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  }
  ProgressPipe(const ProgressPipe&) = delete;
  ProgressPipe& operator=(const ProgressPipe&) = delete;
  ~ProgressPipe() { close(); }

  ChildProcess start(const ScratchDirectory& files) const {
    return ChildProcess(
        {"sh", "-c", R"(exec "$0" >"$1")", program_path("pelmaridon"), place_.path("progress")},
        files.directory().path());
  }

  /// What the pipe holds and nobody has read.
  [[nodiscard]] int unread() const {
    int count = 0;
    ::ioctl(reader_, FIONREAD, &count);
    return count;
  }

  /// Reads to the end, once the writer has gone.
  [[nodiscard]] std::string read_all() const {
    std::string text;
    std::array<char, 4096> buffer{};
    for (;;) {
      const ssize_t count = ::read(reader_, buffer.data(), buffer.size());
      if (count > 0) text.append(buffer.data(), static_cast<std::size_t>(count));
      if (count == 0) return text;
      if (count < 0 && errno != EAGAIN && errno != EINTR) return text;
      if (count < 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  void close() {
    if (reader_ >= 0) ::close(reader_);
    reader_ = -1;
  }

 private:
  ScratchDirectory place_;
  int reader_ = -1;
};

/// A reader that does not read, as `pelmaridon | sleep 25` has, holds the progress line that is
/// being written, but not a stop: a signal ends the run within a second or so, with its restart
/// file, while the reader still reads nothing.
TEST(Console, AStopTakesEffectWhateverTheReaderOfTheProgressLinesDoes) {
  const StillCase files;
  files.make_endless();
  files.set("screen_frequencies", "0.0");
  ProgressPipe pipe;
  ChildProcess program = pipe.start(files);
  // Full once what it holds stops growing.
  int unread = -1;
  ASSERT_TRUE(eventually([&] {
    const int before = std::exchange(unread, pipe.unread());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return (unread > 32768 && pipe.unread() == before) || !program.running();
  }));
  ASSERT_TRUE(program.running());
  program.send(SIGTERM);
  const auto sent = std::chrono::steady_clock::now();
  while (program.running() && std::chrono::steady_clock::now() - sent < std::chrono::seconds(5)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const auto taken = std::chrono::steady_clock::now() - sent;
  pipe.close();  // lets a program that still waits for its reader go on
  EXPECT_EQ(program.wait(), 128 + SIGTERM);
  EXPECT_LT(taken, std::chrono::seconds(3));
  expect_stopped_by("SIGTERM", files, program.errors());
}

/// A reader that reads late still gets every progress line, and the end text, whole.
TEST(Console, ASlowReaderOfTheProgressLinesGetsEveryLine) {
  const StillCase files;
  // More lines than the pipe holds.
  files.set("end_day", "6.0");
  files.set("screen_frequencies", "0.0");
  ChildProcess unhindered = start_console(files);
  ASSERT_EQ(unhindered.wait(), 0);

  ProgressPipe pipe;
  ChildProcess program = pipe.start(files);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  const std::string read = pipe.read_all();
  EXPECT_EQ(program.wait(), 0);
  const auto without_end = [](const std::string& text) {
    return text.substr(0, text.rfind("Normal termination at "));
  };
  EXPECT_GT(std::ranges::count(read, '\n'), 1400);
  EXPECT_EQ(without_end(read), without_end(unhindered.output()));
  EXPECT_THAT(read, MatchesRegex("(.|\n)*Normal termination at ..:..:.. on ../../.. {30}\n"));
}

/// Makes `copy` what `cp -al` makes of `original`: every file a hard link to the original's.
void link_every_file(const ScratchDirectory& original, const ScratchDirectory& copy) {
  for (const auto& entry : fs::directory_iterator(copy.directory().path())) {
    fs::remove_all(entry.path());
  }
  fs::copy(original.directory().path(), copy.directory().path(),
           fs::copy_options::recursive | fs::copy_options::create_hard_links);
}

/// Gives the file a name of its own, with the same contents, as an editor that saves a new file.
void unlink_file(const ScratchDirectory& files, const std::string& name) {
  const std::string contents = files.read(name);
  fs::remove(files.path(name));
  files.write(name, contents);
}

/// A variant made of hard links to every file of a finished run, its results among them, with a
/// control file of its own: its run, and its run that goes on from a restart file, write files of
/// their own and change no byte of the first run's.
TEST(Console, AVariantMadeOfHardLinksChangesNoByteOfTheOriginal) {
  for (const bool restarted : {false, true}) {
    SCOPED_TRACE(restarted ? "going on from a restart file" : "from the start");
    const StillCase first;
    first.write_restart_files("1.5", "10.0");
    ASSERT_EQ(start_console(first).wait(), 0);
    const std::map<std::string, std::string> finished = contents_of(first);
    ASSERT_TRUE(finished.contains("rso1.opt"));

    const StillCase variant;
    link_every_file(first, variant);
    unlink_file(variant, "hm_con.npt");
    std::string control = variant.read("hm_con.npt");
    control.replace(control.find("Still basin"), 11, "Still basin, variant");
    variant.write("hm_con.npt", control);
    if (restarted) restart_from(variant, "rso1.opt");
    ASSERT_EQ(start_console(variant).wait(), 0);

    EXPECT_EQ(contents_of(first).size(), finished.size());
    for (const auto& [name, contents] : finished) EXPECT_EQ(first.read(name), contents) << name;
    EXPECT_THAT(variant.read("snapshot_1.opt"), HasSubstr("Still basin, variant"));
    // The restart file that the run goes on from is an input, and stays linked.
    for (const auto& [name, contents] : contents_of(variant)) {
      if (name.ends_with(".opt") && name != "rso1.opt") {
        EXPECT_EQ(fs::hard_link_count(variant.path(name)), 1U) << name;
      }
    }
  }
}

/// A copy made of hard links while a run goes shares that run's lock file: a run of the copy is no
/// second run of the first directory, and the first run keeps its hold, before and after.
TEST(Console, ACopyMadeOfHardLinksOfADirectoryInUseIsNoOtherRun) {
  const StillCase files;
  files.make_endless();
  ChildProcess first = start_console(files);
  ASSERT_TRUE(eventually([&] { return first.output().find("JDAY") != std::string::npos; }));

  const StillCase copy;
  link_every_file(files, copy);
  ASSERT_TRUE(copy.contains("hm.lock"));
  ChildProcess linked = start_console(files);
  EXPECT_EQ(linked.wait(), 1);
  EXPECT_THAT(linked.errors(), HasSubstr("Another run is using this directory"));
  unlink_file(copy, "hm_con.npt");
  copy.set("end_day", "2.0");
  ChildProcess variant = start_console(copy);
  EXPECT_EQ(variant.wait(), 0);
  EXPECT_EQ(variant.errors(), "");
  EXPECT_TRUE(first.running());
  EXPECT_TRUE(files.contains("hm.lock"));
  ChildProcess second = start_console(files);
  EXPECT_EQ(second.wait(), 1);
  EXPECT_THAT(second.errors(), HasSubstr("Another run is using this directory"));
}

/// A pipe in the place of an output would hold the run in its start until someone read it, deaf
/// to a stop; it is refused at once, by name, before any output is opened.
TEST(Console, AnOutputThatIsAPipeIsRefusedAtOnce) {
  const StillCase files;
  ASSERT_EQ(::mkfifo(files.path("flowbal.opt").c_str(), 0644), 0);
  ChildProcess program = start_console(files);

  EXPECT_EQ(program.wait(), 1);
  EXPECT_EQ(program.errors(),
            "Could not create flowbal.opt: the name is that of a pipe (FIFO), not of a file; no "
            "output has been opened\n");
  EXPECT_FALSE(files.contains("snapshot_1.opt"));
}

/// The control file and the name table are inputs like the others: one that is also one of the
/// run's own files, by a link either way, is refused and kept.
TEST(Console, AControlFileOrNameTableThatIsOneOfTheRunsOwnFilesIsRefusedAndKept) {
  for (const char* input : {"hm_con.npt", "graph.npt"}) {
    for (const char* own : {"hm.wrn", "hm.err", "hm.lock", "HMErrordump.opt"}) {
      for (const bool hard : {false, true}) {
        SCOPED_TRACE(std::string(input) + (hard ? " = " : " -> ") + own);
        const StillCase files;
        const std::string contents = files.read(input);
        fs::rename(files.path(input), files.path(own));
        if (hard) {
          fs::create_hard_link(files.path(own), files.path(input));
        } else {
          fs::create_symlink(own, files.path(input));
        }
        ChildProcess program = start_console(files);

        EXPECT_EQ(program.wait(), 1);
        EXPECT_EQ(program.errors(), std::string(input) + R"(: this is the file ")" + own +
                                        R"(" under another name, which the run removes or )"
                                        "writes of itself: make it a file of its own; nothing "
                                        "has been changed\n");
        EXPECT_EQ(files.read(own), contents);
        EXPECT_EQ(files.read(input), contents);
      }
    }
  }
}

/// The name of a file that a card gives is blamed on that card, not on another that gives the
/// same name for a file that the run does not read.
TEST(Console, ARefusalNamesTheCardThatGivesTheInput) {
  const StillCase files;
  std::string control = files.read("hm_con.npt");
  const std::size_t shade = control.find("        shade.npt");
  ASSERT_NE(shade, std::string::npos);
  control.replace(shade, 17, "        rso.opt  ");
  files.write("hm_con.npt", control);
  fs::rename(files.path("shade.npt"), files.path("rso.opt"));
  ChildProcess program = start_console(files);

  EXPECT_EQ(program.wait(), 1);
  EXPECT_THAT(program.errors(), HasSubstr(R"(is the input "rso.opt" (card "shade file", )"));
}

}  // namespace
}  // namespace pelmaridon
