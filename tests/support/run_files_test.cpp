// The checks that keep a run from destroying its own inputs, from mixing its outputs with those
// of another run, and from failing late for want of a place to write.

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

#include <gmock/gmock.h>

#include "fixtures/error_message.hpp"
#include "fixtures/scratch_directory.hpp"
#include "support/directory_lock.hpp"
#include "support/run_file_check.hpp"
#include "support/text.hpp"
#include "support/text_reader.hpp"

namespace pelmaridon {
namespace {

namespace fs = std::filesystem;
using testing::AllOf;

/// The user and group of no one, which own nothing and have no rights.
constexpr ::uid_t nobody = 65534;
using testing::HasSubstr;

/// All names in a directory, and what each holds.
std::vector<std::pair<std::string, std::uintmax_t>> listing(const ScratchDirectory& scratch) {
  std::vector<std::pair<std::string, std::uintmax_t>> found;
  for (const auto& entry : fs::recursive_directory_iterator(scratch.directory().path())) {
    found.emplace_back(entry.path().string(), entry.is_regular_file() ? entry.file_size() : 0);
  }
  std::ranges::sort(found);
  return found;
}

class RunFileCheck : public testing::Test {
 protected:
  RunFileCheck() {
    scratch.write("Geometry_1.npt", "bathymetry\n");
    scratch.write("Results/old.opt", "kept\n");
    fs::create_hard_link(scratch.path("Geometry_1.npt"), scratch.path("same.opt"));
    const TextReader geometry(directory(), "geometry_1.npt");
    FileLedger& ledger = directory().ledger();
    ledger.note_named("geometry_1.npt", FileRole::input,
                      R"(card "geometry file", hm_con.npt line 60)");
    ledger.note_named("geometry_1.npt", FileRole::output,
                      R"(card "profile file", hm_con.npt line 99)");
    ledger.note_named("shot.opt", FileRole::output, R"(card "snapshot file", hm_con.npt line 97)");
  }

  const Directory& directory() const { return scratch.directory(); }

  std::string checking(const std::vector<std::string>& outputs) const {
    return error_message([&] { static_cast<void>(check_run_files(directory(), outputs)); });
  }

  const ScratchDirectory scratch;
};

TEST_F(RunFileCheck, AnOutputMayNotBeAnInputUnderAnyNameThatFindsIt) {
  for (const char* name : {"geometry_1.npt", "GEOMETRY_1.NPT  ", ".\\Geometry_1.npt", "same.opt"}) {
    EXPECT_THAT(checking({"shot.opt", name}),
                AllOf(HasSubstr(R"(The output ")" + std::string(trim_right(name)) + '"'),
                      HasSubstr(R"(is the input "geometry_1.npt" (card "geometry file", )"
                                R"(hm_con.npt line 60))"),
                      HasSubstr("no output has been opened")))
        << name;
  }
  EXPECT_THAT(
      checking({"geometry_1.npt"}),
      HasSubstr(R"("geometry_1.npt" (card "profile file", hm_con.npt line 99) is the input )"
                R"("geometry_1.npt" (card "geometry file", hm_con.npt line 60))"));
  EXPECT_EQ(checking({"shot.opt", "results\\old.opt", "Results/new.opt"}), "no error");
}

TEST_F(RunFileCheck, TwoOutputsMayNotBeOneFile) {
  scratch.write("a.opt", "");
  fs::create_hard_link(scratch.path("a.opt"), scratch.path("b.opt"));
  EXPECT_THAT(checking({"shot.opt", "SHOT.OPT"}),
              HasSubstr(R"("SHOT.OPT" (a file of fixed name) is the same file as the output )"
                        R"("shot.opt" (card "snapshot file", hm_con.npt line 97))"));
  EXPECT_THAT(checking({"a.opt", "b.opt"}), HasSubstr(R"(the same file as the output "a.opt")"));
}

/// A folder in the place of a file stops even a run with every right, so this part holds as root.
TEST_F(RunFileCheck, AFileThatCouldNotBeMadeIsFoundAtOnceAndNothingIsMade) {
  fs::create_directory(scratch.path("rso92.opt"));
  const auto before = listing(scratch);
  EXPECT_EQ(checking({"shot.opt", "rso92.opt"}),
            "Could not create rso92.opt: a folder has the name; no output has been opened");
  EXPECT_EQ(checking({"missing/x.opt"}),
            "Could not create missing/x.opt: its folder does not exist; no output has been opened");
  EXPECT_EQ(listing(scratch), before);
}

/// A link in an output's place, symbolic or hard, is replaced by a file of the run, never written
/// through: what it leads to, a folder or the results of a finished run kept from writing, stops
/// nothing.
TEST_F(RunFileCheck, ALinkInAnOutputsPlaceIsJudgedByItsFolderAlone) {
  scratch.write("first/kept.opt", "finished\n");
  fs::permissions(scratch.path("first/kept.opt"),
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::create_symlink("first/kept.opt", scratch.path("kept.opt"));
  fs::create_hard_link(scratch.path("first/kept.opt"), scratch.path("copied.opt"));
  fs::create_symlink("first", scratch.path("folder.opt"));
  EXPECT_EQ(checking({"folder.opt"}), "no error");
  EXPECT_EXIT(
      {
        fs::permissions(scratch.path("."), fs::perms::all);
        if (::geteuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0)) std::_Exit(2);
        std::cerr << checking({"kept.opt"}) << ", " << checking({"copied.opt"});
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "^no error, no error$");
}

/// A pipe would hold the run at its start until someone read it, and a socket cannot be written:
/// each is refused at once, by what it is, as an input would be.
TEST_F(RunFileCheck, AnOutputThatIsNoFileIsRefusedAtOnce) {
  ASSERT_EQ(::mkfifo(scratch.path("wl.opt").c_str(), 0644), 0);
  const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{.sun_family = AF_UNIX};
  const std::string socket_path = scratch.path("flowbal.opt");
  ASSERT_LT(socket_path.size(), sizeof(address.sun_path));
  socket_path.copy(address.sun_path, socket_path.size());
  ASSERT_EQ(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
  const auto before = listing(scratch);
  EXPECT_EQ(checking({"shot.opt", "wl.opt"}),
            "Could not create wl.opt: the name is that of a pipe (FIFO), not of a file; no output "
            "has been opened");
  EXPECT_EQ(checking({"flowbal.opt"}),
            "Could not create flowbal.opt: the name is that of a socket, not of a file; no output "
            "has been opened");
  EXPECT_EQ(listing(scratch), before);
  ::close(socket);
}

TEST_F(RunFileCheck, AFolderThatMayNotBeWrittenIsFoundAtOnce) {
  fs::create_directory(scratch.path("locked"));
  constexpr fs::perms read_and_enter = fs::perms::owner_read | fs::perms::owner_exec |
                                       fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec;
  fs::permissions(scratch.path("locked"), read_and_enter);
  // The scratch folder is entered by the user that the check below may become.
  fs::permissions(scratch.path("."), read_and_enter | fs::perms::owner_write);
  // Permission bits do not stop the superuser, so in a child process that is one the check runs
  // as a user without rights, as most runs do.
  EXPECT_EXIT(
      {
        if (::geteuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0)) std::_Exit(2);
        std::cerr << checking({"locked/rso92.opt.tmp"});
        std::_Exit(0);
      },
      testing::ExitedWithCode(0),
      "^Could not create locked/rso92.opt.tmp: Permission denied; no output has been opened$");
  fs::permissions(scratch.path("locked"), fs::perms::owner_all);
}

TEST(DirectoryLock, HoldsTheDirectoryForOneRunAndLeavesNothing) {
  const ScratchDirectory scratch;
  {
    // A file left by a run that was killed is no lock: only a holder is.
    scratch.write(std::string(lock_file_name), "");
    const DirectoryLock first(scratch.directory());
    const auto before = listing(scratch);
    EXPECT_THAT(error_message([&] { const DirectoryLock second(scratch.directory()); }),
                HasSubstr("Another run is using this directory"));
    EXPECT_EQ(listing(scratch), before);
  }
  EXPECT_FALSE(scratch.contains(lock_file_name));
  EXPECT_NO_THROW(const DirectoryLock again(scratch.directory()));
}

/// The window gives a run its directory by a whole path. A case renamed while it runs, with a new
/// case made and run under its old name, keeps the new run's lock when the first run ends: a third
/// run of the old name is still kept out, and the renamed folder is left without a lock file.
TEST(DirectoryLock, AFolderRenamedWhileItsRunGoesLeavesTheNewCaseItsLock) {
  const ScratchDirectory scratch;
  fs::create_directory(scratch.path("case"));
  const Directory named(scratch.path("case"));
  std::optional<DirectoryLock> first(std::in_place, named);
  fs::rename(scratch.path("case"), scratch.path("renamed"));
  fs::create_directory(scratch.path("case"));
  const DirectoryLock second(named);
  first.reset();
  EXPECT_TRUE(scratch.contains("case/" + std::string(lock_file_name)));
  EXPECT_FALSE(scratch.contains("renamed/" + std::string(lock_file_name)));
  EXPECT_THAT(error_message([&] { const DirectoryLock third(named); }),
              HasSubstr("Another run is using this directory"));
}

/// A copy made of hard links while a run goes has that run's lock file as its own: it is no other
/// run of the copy, and the run that holds it keeps it, against a second run of its directory too
/// while the file is linked.
TEST(DirectoryLock, ALockFileLinkedToAnotherDirectorysIsNotTakenForAnotherRun) {
  const ScratchDirectory original;
  const ScratchDirectory copy;
  const DirectoryLock running(original.directory());
  fs::create_hard_link(original.path(lock_file_name), copy.path(lock_file_name));
  const std::string held = original.path(lock_file_name);
  const std::optional<FileIdentity> identity = identity_of(held);
  // Linked or not, the file is still the lock of the run that holds it.
  EXPECT_THAT(error_message([&] { const DirectoryLock second(original.directory()); }),
              HasSubstr("Another run is using this directory"));
  EXPECT_EQ(fs::hard_link_count(held), 2U);
  {
    const DirectoryLock variant(copy.directory());
    EXPECT_EQ(fs::hard_link_count(held), 1U);
    EXPECT_EQ(fs::hard_link_count(copy.path(lock_file_name)), 1U);
    EXPECT_THAT(error_message([&] { const DirectoryLock second(copy.directory()); }),
                HasSubstr("Another run is using this directory"));
  }
  EXPECT_FALSE(copy.contains(lock_file_name));
  EXPECT_EQ(identity_of(held), identity);
  EXPECT_THAT(error_message([&] { const DirectoryLock second(original.directory()); }),
              HasSubstr("Another run is using this directory"));
}

/// A file of the user's that a hard link has put in the lock file's place is no lock of this
/// directory: it is neither written nor cut, and the run makes a lock file of its own.
TEST(DirectoryLock, AFileLinkedInThePlaceOfTheLockFileIsKept) {
  const ScratchDirectory scratch;
  scratch.write("notes.txt", "a file of the user's\n");
  fs::create_hard_link(scratch.path("notes.txt"), scratch.path(lock_file_name));
  {
    const DirectoryLock lock(scratch.directory());
    EXPECT_EQ(fs::hard_link_count(scratch.path("notes.txt")), 1U);
  }
  EXPECT_EQ(scratch.read("notes.txt"), "a file of the user's\n");
  EXPECT_FALSE(scratch.contains(lock_file_name));
}

/// The lock file of a run killed by another user, readable but not writable by this one, stops
/// nobody: the system's lock is taken on it all the same. It is theirs, and stays.
TEST(DirectoryLock, ALockFileLeftByAnotherUsersKilledRunStopsNobody) {
  const ScratchDirectory scratch;
  scratch.write(std::string(lock_file_name), "");
  fs::permissions(scratch.path(lock_file_name), fs::perms::owner_read | fs::perms::owner_write |
                                                    fs::perms::group_read | fs::perms::others_read);
  fs::permissions(scratch.path("."), fs::perms::all);
  EXPECT_EXIT(
      {
        if (::geteuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0)) std::_Exit(2);
        std::string message = error_message([&] {
          const DirectoryLock first(scratch.directory());
          std::cerr << error_message([&] { const DirectoryLock second(scratch.directory()); });
        });
        std::cerr << ", " << message << ", " << scratch.contains(lock_file_name);
        std::_Exit(0);
      },
      testing::ExitedWithCode(0),
      "^Another run is using this directory \\(it holds hm.lock\\); nothing has been changed, "
      "no error, 1$");
}

/// A folder that may not be written can hold no lock file of the run's: the message says why.
TEST(DirectoryLock, AFolderThatMayNotBeWrittenIsToldAsSuch) {
  const ScratchDirectory scratch;
  fs::permissions(scratch.path("."), fs::perms::owner_read | fs::perms::owner_exec |
                                         fs::perms::group_read | fs::perms::group_exec |
                                         fs::perms::others_read | fs::perms::others_exec);
  EXPECT_EXIT(
      {
        if (::geteuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0)) std::_Exit(2);
        std::cerr << error_message([&] { const DirectoryLock lock(scratch.directory()); });
        std::_Exit(0);
      },
      testing::ExitedWithCode(0),
      "^Could not lock the run directory with hm.lock: Permission denied$");
  fs::permissions(scratch.path("."), fs::perms::owner_all);
}

/// A link in the lock file's place may lead into another run's directory, and a lock taken
/// through it is not seen by a run that does not follow it: it is refused, and left as it is.
TEST(DirectoryLock, ALinkInThePlaceOfTheLockFileIsNeitherFollowedNorRemoved) {
  const ScratchDirectory scratch;
  scratch.write("other/kept.npt", "");
  fs::create_symlink("other/hm.lock", scratch.path(lock_file_name));
  const auto before = listing(scratch);
  EXPECT_EQ(error_message([&] { const DirectoryLock lock(scratch.directory()); }),
            "Could not lock the run directory with hm.lock: it is a symbolic link, which a run "
            "does not follow; remove it");
  EXPECT_EQ(listing(scratch), before);
  EXPECT_TRUE(fs::is_symlink(scratch.path(lock_file_name)));
}

/// Inputs whose names are those of the files that a run removes or writes before anything else,
/// refused at the field that names them.
TEST(InputsSpared, AnInputNamedLikeOneOfTheRunsOwnFilesIsRefused) {
  const std::string_view own[] = {"hm.wrn", "hm.err"};
  const auto check = [&](const std::string& input, bool linked) {
    const ScratchDirectory scratch;
    scratch.write("met.npt", "weather\n");
    if (linked) fs::create_symlink("met.npt", scratch.path("hm.wrn"));
    const NamedInput named{.name = input,
                           .place = {.file = "hm_con.npt",
                                     .line = 763,
                                     .first_column = 9,
                                     .last_column = 80,
                                     .field = R"(card "meteorological file", name)",
                                     .text = input}};
    std::string message =
        error_message([&] { check_inputs_spared(scratch.directory(), std::span(&named, 1), own); });
    EXPECT_EQ(scratch.read("met.npt"), "weather\n");
    return message;
  };
  EXPECT_EQ(
      check("./HM.ERR", false),
      R"(hm_con.npt, line 763, columns 9-80, card "meteorological file", name = "./HM.ERR": )"
      R"(the file named here is "hm.err", which the run removes or writes of itself: give it )"
      "another name; nothing has been changed");
  EXPECT_EQ(check("met.npt", false), "no error");
  // The same file under another name.
  EXPECT_THAT(check("met.npt", true),
              HasSubstr(R"(name = "met.npt": the file named here is "hm.wrn")"));
}

}  // namespace
}  // namespace pelmaridon
