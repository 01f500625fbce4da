#include "support/directory_presence.hpp"

#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "fixtures/scratch_directory.hpp"

namespace pelmaridon {
namespace {

namespace fs = std::filesystem;

/// A directory is removed when it has lost its name, whatever has been made at that name since;
/// one that was moved keeps the files of the run, under another name.
TEST(DirectoryPresence, ARemovedDirectoryIsToldFromOneMovedOrMadeAgain) {
  const ScratchDirectory scratch;
  const std::string run = scratch.path("run");
  const std::string moved = scratch.path("moved");

  fs::create_directory(run);
  const DirectoryPresence kept(run);
  EXPECT_FALSE(kept.removed());
  fs::rename(run, moved);
  EXPECT_FALSE(kept.removed());
  fs::remove(moved);
  EXPECT_TRUE(kept.removed());

  fs::create_directory(run);
  const DirectoryPresence replaced(run);
  fs::remove(run);
  fs::create_directory(run);
  EXPECT_TRUE(replaced.removed());
}

/// One that had no name when it was first asked, as on a file system that counts no links to
/// directories, is never taken for removed.
TEST(DirectoryPresence, ADirectoryWithoutALinkAtTheStartIsNotTakenForRemoved) {
  const ScratchDirectory scratch;
  const std::string run = scratch.path("run");
  fs::create_directory(run);
  const int held = ::open(run.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  fs::remove(run);

  // The process's own name for a descriptor still reaches the directory that has none.
  const DirectoryPresence unlinked("/proc/self/fd/" + std::to_string(held));
  EXPECT_FALSE(unlinked.removed());
  EXPECT_FALSE(DirectoryPresence(run).removed());
  ::close(held);
}

}  // namespace
}  // namespace pelmaridon
