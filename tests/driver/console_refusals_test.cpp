// What the console program refuses at its start, and that a refusal, or a run, loses no file of
// the user's, of another user's or of another case.

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures/child_process.hpp"
#include "fixtures/paths.hpp"
#include "fixtures/still_case.hpp"

namespace pelmaridon {
namespace {

/// A user other than the one who runs the tests: the number that systems give "nobody", who owns
/// none of a test's files.
constexpr ::uid_t another_user = 65534;

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

ChildProcess start_console(const ScratchDirectory& files) {
  return ChildProcess({program_path("pelmaridon")}, files.directory().path());
}

/// Every entry of a directory, by name, with what it holds; a folder, pipe or socket holds "".
std::map<std::string, std::string> contents_of(const ScratchDirectory& files) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : fs::directory_iterator(files.directory().path())) {
    const std::string name = entry.path().filename().string();
    contents[name] = entry.is_regular_file() ? files.read(name) : "";
  }
  return contents;
}

/// The names of the entries that differ between two listings, but for those that a failed run
/// writes of itself.
std::vector<std::string> changed(const std::map<std::string, std::string>& before,
                                 const std::map<std::string, std::string>& after) {
  std::vector<std::string> names;
  for (const auto& [name, contents] : before) {
    if (!after.contains(name) || after.at(name) != contents) names.push_back(name);
  }
  for (const auto& [name, contents] : after) {
    if (!before.contains(name)) names.push_back(name);
  }
  std::erase_if(names, [](const std::string& name) {
    return name == "hm.err" || name == "hm.wrn" || name == "HMErrordump.opt";
  });
  return names;
}

/// The results of an earlier run under every name that the run writes, so that any change shows.
void write_earlier_outputs(const StillCase& files) {
  for (const char* name :
       {"snapshot_1.opt", "spreadsheet_1.opt", "flowbal.opt", "wl.opt", "time_series_1_seg2.opt",
        "time_series_2_seg6.opt", "time_series_3_seg11.opt"}) {
    files.write(name, std::string("an earlier run's ") + name + '\n');
  }
}

/// A run killed as root leaves its lock file, which another user may read but not write, in a
/// directory that all may write. It stops no run of another user, and is theirs: such a run
/// neither refuses to write it like an output nor removes it, in success or failure. Run as root,
/// the test makes the run another user; run as any other user, it makes the lock read-only, which
/// its owner, unlike root, may not write either.
TEST(ConsoleRefusals, AnotherUsersStaleLockStopsNoRunAndStaysTheirs) {
  const bool as_root = ::geteuid() == 0;
  const StillCase files;
  files.write("hm.lock", "");
  ::chmod(files.path("hm.lock").c_str(), as_root ? 0644 : 0444);
  fs::permissions(files.directory().path(), fs::perms::all);
  std::vector<std::string> command{program_path("pelmaridon")};
  if (as_root) {
    command.insert(command.begin(),
                   {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
  }
  const auto run_as_nobody = [&] {
    ChildProcess run(command, files.directory().path());
    return run.wait() == 0 ? std::string() : run.errors();
  };
  EXPECT_EQ(run_as_nobody(), "");
  EXPECT_TRUE(files.contains("snapshot_1.opt"));
  EXPECT_TRUE(files.contains("hm.lock"));

  files.set("end_day", "0.5");
  EXPECT_THAT(run_as_nobody(), HasSubstr("end_day"));
  EXPECT_TRUE(files.contains("hm.lock"));
}

/// A folder whose entries its user may search and write but not list, as one kept from prying,
/// holds a case like any other: the run needs no list of it, nor to lock it, only to lock its
/// hm.lock.
TEST(ConsoleRefusals, AFolderThatMayNotBeListedIsRunAndLeftWithoutALock) {
  const bool as_root = ::geteuid() == 0;
  const StillCase files;
  const std::string folder = files.directory().path();
  std::vector<std::string> command{program_path("pelmaridon")};
  if (as_root) {
    ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
    command.insert(command.begin(),
                   {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
  }
  fs::permissions(folder, fs::perms::owner_write | fs::perms::owner_exec);
  ChildProcess run(command, folder);
  const int status = run.wait();
  fs::permissions(folder, fs::perms::owner_all);
  EXPECT_EQ(status, 0) << run.errors();
  EXPECT_TRUE(files.contains("snapshot_1.opt"));
  EXPECT_FALSE(files.contains("hm.lock"));
}

/// A draft of an output may meet any name: the user's input named like the output with ".tmp",
/// in a directory where the output is a link, is read and kept.
TEST(ConsoleRefusals, AnInputNamedLikeADraftIsKept) {
  const StillCase files;
  files.write("first/snapshot_1.opt", "the first run's\n");
  fs::create_symlink("first/snapshot_1.opt", files.path("snapshot_1.opt"));
  fs::rename(files.path("meteorological_1.npt"), files.path("snapshot_1.opt.tmp"));
  const std::string weather = files.read("snapshot_1.opt.tmp");
  std::string control = files.read("hm_con.npt");
  control.replace(control.find("meteorological_1.npt"), 20, "snapshot_1.opt.tmp");
  files.write("hm_con.npt", control);

  EXPECT_EQ(start_console(files).wait(), 0);
  EXPECT_EQ(files.read("snapshot_1.opt.tmp"), weather);
  EXPECT_EQ(files.read("first/snapshot_1.opt"), "the first run's\n");
  EXPECT_FALSE(fs::is_symlink(files.path("snapshot_1.opt")));
  for (const auto& [name, contents] : contents_of(files)) {
    EXPECT_THAT(name, testing::Not(HasSubstr("draft"))) << "a draft was left";
  }
}

// The sanitizers' runtime opens a pipe of its own to tell whether it may read an object's type,
// and takes an object it cannot read for a corrupt one; in a process that has used up its
// descriptors on purpose it reports a fault that is its own. The refusal is tried in the builds
// without them.
#ifndef PELMARIDON_SANITIZED
/// A run that cannot hold all its files open at once, under a limit of 12, 16 or 20 on them, fails
/// before it changes any: every earlier output is as it was, byte for byte, and no new one is left.
TEST(ConsoleRefusals, ARefusalForWantOfOpenFilesLeavesEveryEarlierOutputAsItWas) {
  int refused = 0;
  for (const int limit : {12, 16, 20}) {
    SCOPED_TRACE(limit);
    const StillCase files;
    write_earlier_outputs(files);
    const std::map<std::string, std::string> before = contents_of(files);
    ChildProcess run({"sh", "-c", "ulimit -n " + std::to_string(limit) + R"(; exec "$0")",
                      program_path("pelmaridon")},
                     files.directory().path());
    if (run.wait() == 0) continue;  // the limit was enough after all
    ++refused;
    EXPECT_THAT(run.errors(), HasSubstr("Too many open files"));
    EXPECT_THAT(changed(before, contents_of(files)), testing::IsEmpty());
  }
  // Otherwise nothing above was tried.
  EXPECT_GT(refused, 0);
}
#endif

/// A variant made of hard links to a finished run, in which the user has a folder of the name
/// that drafts once had: the run goes to its end and changes nothing of the original's.
TEST(ConsoleRefusals, AFolderNamedLikeADraftStopsNoVariant) {
  const StillCase first;
  ASSERT_EQ(start_console(first).wait(), 0);
  const std::map<std::string, std::string> finished = contents_of(first);
  const StillCase variant;
  for (const auto& entry : fs::directory_iterator(variant.directory().path())) {
    fs::remove_all(entry.path());
  }
  fs::copy(first.directory().path(), variant.directory().path(),
           fs::copy_options::recursive | fs::copy_options::create_hard_links);
  for (const char* name : {"snapshot_1.opt.tmp", "spreadsheet_1.opt.tmp", "wl.opt.tmp"}) {
    variant.write(std::string(name) + "/notes.txt", "the user's\n");
  }
  ChildProcess run = start_console(variant);
  EXPECT_EQ(run.wait(), 0) << run.errors();
  EXPECT_THAT(changed(finished, contents_of(first)), testing::IsEmpty());
  EXPECT_EQ(variant.read("wl.opt.tmp/notes.txt"), "the user's\n");
  EXPECT_NE(variant.read("wl.opt"), "");
}

/// The run's own files of fixed name that are no files: a pipe or a socket would be removed at
/// the end as a file is, and a lock file that is one would be opened. Each is refused before the
/// run opens anything, and kept.
TEST(ConsoleRefusals, TheRunsOwnNamesThatAreNoFilesAreRefusedBeforeAnythingIsOpened) {
  struct Kind {
    std::function<void(const std::string&)> make;
    std::string what;
  };
  const auto make_socket = [](const std::string& path) {
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof(address.sun_path) - 1);
    ASSERT_EQ(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    ::close(socket);
  };
  const Kind pipe{[](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); },
                  "a pipe (FIFO)"};
  const Kind socket{make_socket, "a socket"};
  const std::pair<const char*, Kind> cases[] = {
      {"hm.wrn", pipe},  {"hm.err", pipe},   {"HMErrordump.opt", pipe},
      {"hm.lock", pipe}, {"hm.wrn", socket}, {"hm.lock", socket},
  };
  for (const auto& [name, kind] : cases) {
    SCOPED_TRACE(std::string(name) + " as " + kind.what);
    const StillCase files;
    write_earlier_outputs(files);
    kind.make(files.path(name));
    const std::map<std::string, std::string> before = contents_of(files);
    ChildProcess run = start_console(files);

    EXPECT_EQ(run.wait(), 1);
    EXPECT_EQ(run.errors(), "Could not create " + std::string(name) + ": the name is that of " +
                                kind.what + ", not of a file; nothing has been changed\n");
    EXPECT_THAT(changed(before, contents_of(files)), testing::IsEmpty());
  }
}

/// Puts back the files of a listing, and removes every other.
void restore(const ScratchDirectory& files, const std::map<std::string, std::string>& contents) {
  for (const auto& [name, text] : contents_of(files)) {
    if (!contents.contains(name)) fs::remove_all(files.path(name));
  }
  for (const auto& [name, text] : contents) files.write(name, text);
}

/// A fresh run whose end day is before its start would take no step and leave its outputs with
/// headers alone: it is refused, and every earlier output kept.
TEST(ConsoleRefusals, AFreshRunWhoseEndDayIsBeforeItsStartIsRefusedAndTouchesNoOutput) {
  const StillCase files;
  files.set("start_day", "3.0");
  write_earlier_outputs(files);
  const std::map<std::string, std::string> before = contents_of(files);
  ChildProcess run = start_console(files);
  EXPECT_EQ(run.wait(), 1);
  EXPECT_THAT(run.errors(), HasSubstr("end_day = \""));
  EXPECT_THAT(run.errors(), HasSubstr("must not be before start_day"));
  EXPECT_THAT(changed(before, contents_of(files)), testing::IsEmpty());
}

/// A run that goes on from a restart file on or past its end day takes no step, and cuts no
/// output: the outputs of the run that wrote the file, which went on to day 9, keep every row. An
/// end day before the file's day as printed is refused before any output is opened, where the
/// outputs hold rows after it; the file of the step that reached the end day holds none, and goes
/// on to that end day as to its own. The start day of the control file is not the start of a run
/// that goes on, which starts on the file's day.
TEST(ConsoleRefusals, GoingOnFromARestartFileLosesNoRowAfterItsDay) {
  const StillCase files;
  files.set("end_day", "9.0");
  files.write_restart_files("6.0", "3.0");
  ASSERT_EQ(start_console(files).wait(), 0);
  ASSERT_TRUE(files.contains("rso6.opt"));
  ASSERT_TRUE(files.contains("rso9.opt"));
  files.set("restart_input_switch", "ON");
  const std::map<std::string, std::string> earlier = contents_of(files);
  // The statistics that end the snapshot, with the clock, are each run's own.
  const auto without_end = [](std::map<std::string, std::string> contents) {
    std::string& snapshot = contents.at("snapshot_1.opt");
    snapshot.resize(std::min(snapshot.size(), snapshot.find("\nNormal termination at ")));
    return contents;
  };

  enum class Then { refused, untouched, goes_on };
  struct Case {
    const char* restart_file;
    const char* start_day;
    const char* end_day;
    Then then;
    const char* refusal = "";  ///< the start of the message
  };
  const Case cases[] = {
      {"rso6.opt", "1.0", "5.0", Then::refused,
       "The end day 5.000 is before day 6.000 of the restart file rso6.opt, from which the run "
       "goes on"},
      {"rso6.opt", "1.0", "5.998", Then::refused,
       "The end day 5.998 is before day 6.000 of the restart file rso6.opt, and the outputs hold "
       "rows after that day"},
      {"rso6.opt", "1.0", "6.0", Then::untouched},
      {"rso9.opt", "1.0", "9.0", Then::untouched},
      {"rso9.opt", "1.0", "8.9996", Then::untouched},
      {"rso9.opt", "1.0", "5.0", Then::refused,
       "The end day 5.000 is before day 9.000 of the restart file rso9.opt, from which"},
      {"rso6.opt", "1.0", "9.0", Then::goes_on},
      {"rso6.opt", "9.5", "9.0", Then::goes_on},
  };
  std::optional<std::string> levels_gone_on;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.restart_file) + " from day " + c.start_day + " to day " + c.end_day);
    restore(files, earlier);
    std::string control = files.read("hm_con.npt");
    control.replace(control.find("\n        rso.opt\n"), 17,
                    std::string("\n        ") + c.restart_file + "\n");
    files.write("hm_con.npt", control);
    files.set("start_day", c.start_day);
    files.set("end_day", c.end_day);
    const std::map<std::string, std::string> before = contents_of(files);
    ChildProcess run = start_console(files);
    switch (c.then) {
      case Then::refused:
        EXPECT_EQ(run.wait(), 1);
        EXPECT_THAT(run.errors(), StartsWith(c.refusal));
        EXPECT_THAT(run.errors(), HasSubstr("no output has been opened"));
        EXPECT_THAT(changed(before, contents_of(files)), testing::IsEmpty());
        break;
      case Then::untouched: {
        EXPECT_EQ(run.wait(), 0) << run.errors();
        EXPECT_FALSE(files.contains("hm.wrn"));
        const std::string snapshot = files.read("snapshot_1.opt");
        EXPECT_EQ(snapshot.find("Runtime statistics"), snapshot.rfind("Runtime statistics"));
        EXPECT_THAT(changed(without_end(before), without_end(contents_of(files))),
                    testing::IsEmpty());
        break;
      }
      case Then::goes_on:
        // The start day of the control file only counts the elapsed time of a run that goes on,
        // which one after the file's day makes no elapsed time.
        EXPECT_EQ(run.wait(), 0) << run.errors();
        if (std::string(c.start_day) == "1.0") {
          EXPECT_FALSE(files.contains("hm.wrn"));
        } else {
          EXPECT_THAT(files.read("hm.wrn"),
                      StartsWith("The start day 9.500 is after day 6.000 of the restart file"));
        }
        if (!levels_gone_on) levels_gone_on = files.read("wl.opt");
        EXPECT_EQ(files.read("wl.opt"), *levels_gone_on);
        EXPECT_THAT(files.read("wl.opt"), HasSubstr("\n     9.000,"));
        break;
    }
  }
}

/// An output named into the directory of another case, by "../", "..\" or a whole path, is
/// written there, warned of at start; while a run holds that directory, it is refused before
/// anything is opened, and the other run's results are kept.
TEST(ConsoleRefusals, AnOutputInAFolderThatAnotherRunHoldsIsRefused) {
  const StillCase other;
  other.make_endless();
  const StillCase files;
  const std::string folder = fs::path(other.directory().path()).filename().string();
  const std::string names[] = {"../" + folder + "/snapshot_1.opt",
                               "..\\" + folder + "\\snapshot_1.opt",
                               fs::absolute(other.path("snapshot_1.opt")).string()};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    std::string control = files.read("hm_con.npt");
    const std::size_t line = control.find('\n', control.find("\nsnapshot_file_name\n") + 1) + 1;
    control.replace(line, control.find('\n', line) - line, "        " + name);
    files.write("hm_con.npt", control);
    fs::remove(other.path("snapshot_1.opt"));

    ChildProcess alone = start_console(files);
    EXPECT_EQ(alone.wait(), 0) << alone.errors();
    EXPECT_THAT(files.read("hm.wrn"),
                StartsWith("The output \"" + name + "\" (card \"snapshot file\", hm_con.npt line"));
    EXPECT_THAT(files.read("hm.wrn"), HasSubstr("is written outside the run's directory"));
    // A note of the outputs, told at once, and no warning about the input.
    EXPECT_THAT(alone.errors(), HasSubstr("is written outside the run's directory"));
    EXPECT_THAT(alone.errors(), Not(HasSubstr("warning about the input")));
    EXPECT_TRUE(other.contains("snapshot_1.opt"));

    ChildProcess running = start_console(other);
    ASSERT_TRUE(eventually([&] { return running.output().find("JDAY") != std::string::npos; }));
    const std::string held = other.read("snapshot_1.opt");
    const std::map<std::string, std::string> mine = contents_of(files);
    ChildProcess refused = start_console(files);
    EXPECT_EQ(refused.wait(), 1);
    EXPECT_THAT(refused.errors(), HasSubstr("which another run is using (it holds hm.lock)"));
    EXPECT_THAT(refused.errors(), HasSubstr("no output has been opened"));
    EXPECT_EQ(other.read("snapshot_1.opt"), held);
    EXPECT_THAT(changed(mine, contents_of(files)), testing::IsEmpty());
    EXPECT_TRUE(running.running());
    running.send(SIGTERM);
    EXPECT_EQ(running.wait(), 128 + SIGTERM);
  }
}

/// A run that writes into the directory of another case holds it as a run of its own would: a run
/// of that case that starts meanwhile is refused, and changes nothing there.
TEST(ConsoleRefusals, AFolderThatARunWritesIntoIsKeptFromItsOwnRuns) {
  const StillCase other;
  const StillCase files;
  files.make_endless();
  const std::string folder = fs::path(other.directory().path()).filename().string();
  std::string control = files.read("hm_con.npt");
  const std::size_t line = control.find('\n', control.find("\nsnapshot_file_name\n") + 1) + 1;
  control.replace(line, control.find('\n', line) - line,
                  "        ../" + folder + "/snapshot_1.opt");
  files.write("hm_con.npt", control);

  ChildProcess running = start_console(files);
  ASSERT_TRUE(eventually([&] { return running.output().find("JDAY") != std::string::npos; }));
  const std::map<std::string, std::string> theirs = contents_of(other);
  ChildProcess refused = start_console(other);
  EXPECT_EQ(refused.wait(), 1);
  EXPECT_THAT(refused.errors(), StartsWith("Another run is using this directory"));
  EXPECT_THAT(changed(theirs, contents_of(other)), testing::IsEmpty());
  EXPECT_TRUE(running.running());
  running.send(SIGTERM);
  EXPECT_EQ(running.wait(), 128 + SIGTERM);

  // Once it has ended, the case runs as ever.
  ChildProcess alone = start_console(other);
  EXPECT_EQ(alone.wait(), 0) << alone.errors();
}

}  // namespace
}  // namespace pelmaridon

namespace pelmaridon {
namespace {

/// Names the snapshot file of the control file in `control` (a path within `files`).
void name_snapshot(const ScratchDirectory& files, const std::string& control_name,
                   const std::string& name) {
  std::string control = files.read(control_name);
  const std::size_t line = control.find('\n', control.find("\nsnapshot_file_name\n") + 1) + 1;
  control.replace(line, control.find('\n', line) - line, "        " + name);
  files.write(control_name, control);
}

/// Makes the next run read this restart file at its start.
void go_on_from(const StillCase& files, const std::string& restart_file) {
  files.set("restart_input_switch", "ON");
  std::string control = files.read("hm_con.npt");
  const std::size_t line = control.find('\n', control.find("\nrestart_file_name\n") + 1) + 1;
  control.replace(line, control.find('\n', line) - line, "        " + restart_file);
  files.write("hm_con.npt", control);
}

/// A run that has written its restart files, up to day 3, and is set to go on from that of day 1.
/// A restart file is replaced whole, by a new file renamed into the place of the old, and a run
/// that could not do so would fail on the file's day, having cut every output, and a stop would
/// lose its state.
struct RunToGoOn {
  RunToGoOn() {
    files.set("end_day", "3.0");
    files.write_restart_files("1.5", "1.0");
    EXPECT_EQ(start_console(files).wait(), 0);
    EXPECT_TRUE(files.contains("rso2.opt"));
    go_on_from(files, "rso1.opt");
    before = contents_of(files);
  }

  StillCase files;
  std::map<std::string, std::string> before;
  std::string later = files.path("rso2.opt");  ///< a restart file that the run replaces
};

/// A restart file with the append-only attribute is refused at the start, and nothing is changed.
TEST(ConsoleRefusals, AnAppendOnlyRestartFileIsRefusedBeforeAnythingIsCut) {
  // Only the superuser sets the attribute, as an administrator does on a file that must keep its
  // history.
  ASSERT_EQ(::geteuid(), 0) << "the test sets the append-only attribute, which needs the superuser";
  const RunToGoOn run;
  ASSERT_EQ(ChildProcess({"chattr", "+a", run.later}).wait(), 0)
      << "the file system of the test's folders must hold the append-only attribute";
  ChildProcess refused = start_console(run.files);
  EXPECT_EQ(refused.wait(), 1);
  EXPECT_THAT(refused.errors(), StartsWith("Could not replace rso2.opt: the file may only be added "
                                           "to (its append-only attribute)"));
  EXPECT_THAT(refused.errors(), HasSubstr("no output has been opened"));
  EXPECT_THAT(changed(run.before, contents_of(run.files)), testing::IsEmpty());
  EXPECT_EQ(ChildProcess({"chattr", "-a", run.later}).wait(), 0);
}

/// In a folder that users share with the sticky bit, a restart file of another user's is refused at
/// the start, and nothing is changed, though every earlier output may be written by both, as in a
/// folder of a group. The user's own file there is replaced.
TEST(ConsoleRefusals, AnotherUsersRestartFileInAStickyFolderIsRefusedBeforeAnythingIsCut) {
  // The other user needs no account: the kernel knows users by number alone.
  ASSERT_EQ(::geteuid(), 0)
      << "the test runs the program as another user, which needs the superuser";
  const ::uid_t user = another_user;
  const ::gid_t group = another_user;
  const RunToGoOn run;
  for (const auto& [name, contents] : run.before) {
    ASSERT_EQ(::chown(run.files.path(name).c_str(), user, group), 0);
    ASSERT_EQ(::chmod(run.files.path(name).c_str(), 0666), 0);
  }
  ASSERT_EQ(::chown(run.later.c_str(), 0, 0), 0);
  ASSERT_EQ(::chmod(run.files.directory().path().c_str(), 01777), 0);
  const auto run_as_other = [&] {
    return std::make_unique<ChildProcess>(
        std::vector<std::string>{"setpriv", "--reuid=" + std::to_string(user),
                                 "--regid=" + std::to_string(group), "--clear-groups",
                                 program_path("pelmaridon")},
        run.files.directory().path());
  };
  const auto refused = run_as_other();
  EXPECT_EQ(refused->wait(), 1);
  EXPECT_THAT(refused->errors(),
              StartsWith("Could not replace rso2.opt: it is another user's, in a folder where only "
                         "the owner of a file may replace it"));
  EXPECT_THAT(changed(run.before, contents_of(run.files)), testing::IsEmpty());

  ASSERT_EQ(::chown(run.later.c_str(), user, group), 0);
  ASSERT_EQ(::chmod(run.later.c_str(), 0444), 0);
  const auto goes_on = run_as_other();
  EXPECT_EQ(goes_on->wait(), 0) << goes_on->errors();
  struct stat written {};
  ASSERT_EQ(::stat(run.later.c_str(), &written), 0);
  // A new file, with the permissions of the old, and one that its user may write.
  EXPECT_EQ(written.st_mode & 0777, 0644U);
}

/// The run's own files and its outputs that are symbolic links are told of in hm.wrn, and counted
/// on standard error, like every warning found at start: the run never writes through a link, and
/// removes or replaces only the link itself, leaving what it leads to, or that it leads nowhere.
TEST(ConsoleRefusals, TheRunsFilesThatAreSymbolicLinksAreToldOf) {
  const StillCase files;
  files.write("elsewhere/notes.txt", "the user's\n");
  files.write("elsewhere/snapshot.txt", "an earlier snapshot\n");
  fs::create_symlink("elsewhere/notes.txt", files.path("hm.wrn"));
  fs::create_symlink("elsewhere/none.txt", files.path("hm.err"));
  fs::create_symlink("elsewhere/notes.txt", files.path("HMErrordump.opt"));
  fs::create_symlink("elsewhere/snapshot.txt", files.path("snapshot_1.opt"));

  ChildProcess run = start_console(files);
  EXPECT_EQ(run.wait(), 0) << run.errors();
  EXPECT_THAT(run.errors(), HasSubstr("4 warnings about the input found at start"));
  const std::string told = files.read("hm.wrn");
  for (const char* line :
       {"hm.wrn is a symbolic link, to elsewhere/notes.txt: the run removed the link",
        "hm.err is a symbolic link, to elsewhere/none.txt: the run removed the link",
        "HMErrordump.opt is a symbolic link, to elsewhere/notes.txt: the run removed the link",
        "The output \"snapshot_1.opt\" (card \"snapshot file\", hm_con.npt line"}) {
    EXPECT_THAT(told, HasSubstr(line));
  }
  EXPECT_THAT(told, HasSubstr("snapshot_1.opt is a symbolic link, to elsewhere/snapshot.txt: the "
                              "run does not write through it"));
  EXPECT_FALSE(fs::is_symlink(files.path("hm.wrn")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(files.path("hm.err"))));
  EXPECT_FALSE(fs::is_symlink(files.path("snapshot_1.opt")));
  EXPECT_EQ(files.read("elsewhere/notes.txt"), "the user's\n");
  EXPECT_EQ(files.read("elsewhere/snapshot.txt"), "an earlier snapshot\n");
}

/// The restart file that a run goes on from may be a symbolic link to one kept elsewhere. When it
/// is "rso.opt", which a stop writes anew, the run tells at its start that it would replace the
/// link, and not write through it, as it tells of an output.
TEST(ConsoleRefusals, ARestartFileThatAStopWouldReplaceIsToldOfAsALink) {
  const RunToGoOn run;
  const std::string kept = run.files.read("rso1.opt");
  run.files.write("kept/rso.opt", kept);
  fs::create_symlink("kept/rso.opt", run.files.path("rso.opt"));
  go_on_from(run.files, "rso.opt");

  ChildProcess going_on = start_console(run.files);
  EXPECT_EQ(going_on.wait(), 0) << going_on.errors();
  const std::string told = run.files.read("hm.wrn");
  EXPECT_THAT(told, HasSubstr("The restart file \"rso.opt\" (card \"restart file\""));
  EXPECT_THAT(told, HasSubstr("rso.opt is a symbolic link, to kept/rso.opt: the run does not write "
                              "through it"));
  EXPECT_EQ(run.files.read("kept/rso.opt"), kept);
}

/// A case in a folder inside another's is kept apart from it: a run of the outer case that writes
/// into the inner one holds the inner folder as a run of it would, and is refused while a run of
/// the inner case goes, which it is kept out meanwhile. Two runs that write one file outside their
/// folders cannot both go either.
TEST(ConsoleRefusals, ACaseInsideAnotherIsKeptApartFromIt) {
  const StillCase endless;
  endless.make_endless();
  const StillCase outer;
  fs::copy(endless.directory().path(), outer.path("inner"), fs::copy_options::recursive);
  const std::string inner = outer.path("inner");
  name_snapshot(outer, "hm_con.npt", "inner/snapshot_1.opt");
  {
    ChildProcess running({program_path("pelmaridon")}, inner);
    ASSERT_TRUE(eventually([&] { return running.output().find("JDAY") != std::string::npos; }));
    const std::string held = outer.read("inner/snapshot_1.opt");
    ChildProcess refused = start_console(outer);
    EXPECT_EQ(refused.wait(), 1);
    EXPECT_THAT(refused.errors(), HasSubstr("which another run is using (it holds hm.lock)"));
    EXPECT_EQ(outer.read("inner/snapshot_1.opt"), held);
    EXPECT_TRUE(running.running());
    running.send(SIGTERM);
    EXPECT_EQ(running.wait(), 128 + SIGTERM);
  }
  {
    outer.make_endless();
    ChildProcess running = start_console(outer);
    ASSERT_TRUE(eventually([&] { return running.output().find("JDAY") != std::string::npos; }));
    const std::string held = outer.read("inner/snapshot_1.opt");
    ChildProcess refused({program_path("pelmaridon")}, inner);
    EXPECT_EQ(refused.wait(), 1);
    EXPECT_THAT(refused.errors(), StartsWith("Another run is using this directory"));
    EXPECT_EQ(outer.read("inner/snapshot_1.opt"), held);
    EXPECT_TRUE(running.running());
    running.send(SIGTERM);
    EXPECT_EQ(running.wait(), 128 + SIGTERM);
  }

  const ScratchDirectory cases;
  for (const char* name : {"a", "b"}) {
    fs::copy(endless.directory().path(), cases.path(name), fs::copy_options::recursive);
    name_snapshot(cases, std::string(name) + "/hm_con.npt", "../both/snapshot.opt");
  }
  fs::create_directory(cases.path("both"));
  ChildProcess first({program_path("pelmaridon")}, cases.path("a"));
  ASSERT_TRUE(eventually([&] { return first.output().find("JDAY") != std::string::npos; }));
  const std::string held = cases.read("both/snapshot.opt");
  ChildProcess second({program_path("pelmaridon")}, cases.path("b"));
  EXPECT_EQ(second.wait(), 1);
  EXPECT_THAT(second.errors(),
              StartsWith("The output \"../both/snapshot.opt\" (card \"snapshot file\""));
  EXPECT_THAT(second.errors(), HasSubstr("is being written by another run"));
  EXPECT_EQ(cases.read("both/snapshot.opt"), held);
  EXPECT_TRUE(first.running());
  first.send(SIGTERM);
  EXPECT_EQ(first.wait(), 128 + SIGTERM);
}

}  // namespace
}  // namespace pelmaridon
