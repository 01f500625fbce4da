#include "support/output_file.hpp"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

#include <gmock/gmock.h>

#include "fixtures/error_message.hpp"
#include "fixtures/no_unnamed_files.hpp"
#include "fixtures/scratch_directory.hpp"
#include "support/file_update.hpp"

namespace pelmaridon {
namespace {

using ::testing::StartsWith;

TEST(OutputFile, CreatesAppendsAndFlushes) {
  const ScratchDirectory scratch;
  scratch.write("a.opt", "an earlier run\n");
  OutputFile file = OutputFile::create(scratch.directory(), "a.opt");
  file.write(Record().integer(1, 3));
  file.write_line();
  file.flush();
  EXPECT_EQ(scratch.read("a.opt"), "  1\n\n");

  file = OutputFile::append(scratch.directory(), "a.opt");
  file.write_line("more");
  file.close();
  EXPECT_EQ(scratch.read("a.opt"), "  1\n\nmore\n");
  EXPECT_EQ(error_message([&] { file.write_line(); }),
            "Could not write a.opt: the file is not open");
}

/// A link in an output's place may lead to another run's results: the run makes its own file
/// there, which starts as a copy of what the link led to when it is to be continued.
TEST(OutputFile, ALinkIsReplacedAndNeverWrittenThrough) {
  const ScratchDirectory scratch;
  scratch.write("first/a.opt", "first run\n");
  const auto linked_to = [&](const char* target, const char* name) {
    std::filesystem::create_symlink(target, scratch.path(name));
    return name;
  };
  const auto linked = [&](const char* name) { return linked_to("first/a.opt", name); };
  OutputFile::create(scratch.directory(), linked("new.opt")).close();
  OutputFile appended = OutputFile::append(scratch.directory(), linked("continued.opt"));
  appended.write_line("more");
  appended.close();
  std::filesystem::create_symlink("first/none.opt", scratch.path("dangling.opt"));
  OutputFile::append(scratch.directory(), "dangling.opt").close();

  EXPECT_EQ(scratch.read("first/a.opt"), "first run\n");
  EXPECT_EQ(scratch.read("new.opt"), "");
  EXPECT_EQ(scratch.read("continued.opt"), "first run\nmore\n");
  EXPECT_FALSE(scratch.contains("first/none.opt"));
  for (const char* name : {"new.opt", "continued.opt", "dangling.opt"}) {
    EXPECT_TRUE(
        std::filesystem::is_regular_file(std::filesystem::symlink_status(scratch.path(name))))
        << name;
  }
  // No draft is left behind.
  EXPECT_EQ(scratch.entries(),
            (std::vector<std::string>{"continued.opt", "dangling.opt", "first", "new.opt"}));

  // A finished run's results kept from writing: the copy that goes on from them is writable.
  scratch.write("first/kept.opt", "kept\n");
  constexpr auto read_only =
      std::filesystem::perms::owner_read | std::filesystem::perms::group_read;
  std::filesystem::permissions(scratch.path("first/kept.opt"), read_only);
  OutputFile kept =
      OutputFile::append(scratch.directory(), linked_to("first/kept.opt", "kept.opt"));
  kept.write_line("more");
  kept.close();
  EXPECT_EQ(scratch.read("kept.opt"), "kept\nmore\n");
  EXPECT_NE(std::filesystem::status(scratch.path("kept.opt")).permissions() &
                std::filesystem::perms::owner_write,
            std::filesystem::perms::none);
  EXPECT_EQ(std::filesystem::status(scratch.path("first/kept.opt")).permissions(), read_only);
}

/// Every file of a copy made of hard links is also the original's: written, it would change the
/// original's results. The run makes its own file in its place, a copy when it is continued.
TEST(OutputFile, AHardLinkIsReplacedAndNeverWrittenThrough) {
  const ScratchDirectory scratch;
  scratch.write("first/a.opt", "first run\n");
  const auto linked = [&](const char* name) {
    std::filesystem::create_hard_link(scratch.path("first/a.opt"), scratch.path(name));
    return name;
  };
  OutputFile created = OutputFile::create(scratch.directory(), linked("new.opt"));
  created.write_line("variant");
  created.close();
  OutputFile appended = OutputFile::append(scratch.directory(), linked("continued.opt"));
  appended.write_line("more");
  appended.close();

  EXPECT_EQ(scratch.read("first/a.opt"), "first run\n");
  EXPECT_EQ(std::filesystem::hard_link_count(scratch.path("first/a.opt")), 1U);
  EXPECT_EQ(scratch.read("new.opt"), "variant\n");
  EXPECT_EQ(scratch.read("continued.opt"), "first run\nmore\n");
  EXPECT_EQ(scratch.entries(), (std::vector<std::string>{"continued.opt", "first", "new.opt"}));
}

/// The results of a finished run are often kept from writing, and so are then the links of a copy
/// made of hard links: the run that may not write them still makes files of its own in their place.
TEST(OutputFile, AHardLinkToAFileKeptFromWritingIsReplacedAllTheSame) {
  const ScratchDirectory scratch;
  scratch.write("first/kept.opt", "kept\n");
  for (const char* name : {"new.opt", "continued.opt"}) {
    std::filesystem::create_hard_link(scratch.path("first/kept.opt"), scratch.path(name));
  }
  std::filesystem::permissions(scratch.path("first/kept.opt"),
                               std::filesystem::perms::owner_read |
                                   std::filesystem::perms::group_read |
                                   std::filesystem::perms::others_read);
  std::filesystem::permissions(scratch.path("."), std::filesystem::perms::all);
  EXPECT_EXIT(
      {
        constexpr ::uid_t nobody = 65534;
        if (::geteuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0)) std::_Exit(2);
        std::cerr << error_message([&] {
          OutputFile::create(scratch.directory(), "new.opt").close();
          OutputFile::append(scratch.directory(), "continued.opt").close();
        });
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "^no error$");
  EXPECT_EQ(scratch.read("first/kept.opt"), "kept\n");
  EXPECT_EQ(scratch.read("new.opt"), "");
  EXPECT_EQ(scratch.read("continued.opt"), "kept\n");
  EXPECT_EQ(std::filesystem::hard_link_count(scratch.path("first/kept.opt")), 1U);
}

/// A file that replaces a shared one is read by those who could read the one that it replaces, as
/// in a copy of the directory, whether it starts anew or from the old one's contents.
TEST(OutputFile, AFileThatReplacesASharedOneKeepsItsReaders) {
  namespace fs = std::filesystem;
  const ScratchDirectory scratch;
  scratch.write("first/a.opt", "first run\n");
  constexpr fs::perms group_only =
      fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  fs::permissions(scratch.path("first/a.opt"), group_only);
  for (const bool continued : {false, true}) {
    const std::string name = continued ? "continued.opt" : "new.opt";
    fs::create_hard_link(scratch.path("first/a.opt"), scratch.path(name));
    OutputFile file = continued ? OutputFile::append(scratch.directory(), name)
                                : OutputFile::create(scratch.directory(), name);
    file.close();
    EXPECT_EQ(fs::status(scratch.path(name)).permissions(), group_only) << name;
    EXPECT_EQ(fs::hard_link_count(scratch.path(name)), 1U) << name;
  }
  EXPECT_EQ(scratch.entries(), (std::vector<std::string>{"continued.opt", "first", "new.opt"}));
}

/// Where the file system cannot make a file without a name, each draft is given one that no entry
/// had, beside the file that it replaces: it takes the place of its file when whole, and goes when
/// it is not, so that nothing of it is left, and no other file is touched.
TEST(OutputFile, DraftsGivenANameTakeTheirPlaceOrGo) {
  namespace fs = std::filesystem;
  const ScratchDirectory scratch;
  scratch.write("first/a.opt", "first run\n");
  scratch.write("a.opt", "old\n");
  for (const char* name : {"new.opt", "continued.opt"}) {
    fs::create_hard_link(scratch.path("first/a.opt"), scratch.path(name));
  }
  fs::create_symlink("first/a.opt", scratch.path("linked.opt"));
  EXPECT_EXIT(
      {
        refuse_unnamed_files();
        if (::open(scratch.path(".").c_str(), O_TMPFILE | O_RDWR, 0600) >= 0) std::_Exit(2);
        std::cerr << error_message([&] {
          const Directory& directory = scratch.directory();
          OutputFile created = OutputFile::create(directory, "new.opt");
          created.write_line("variant");
          created.close();
          OutputFile appended = OutputFile::append(directory, "continued.opt");
          appended.write_line("more");
          appended.close();
          OutputFile::create(directory, "linked.opt").close();
          const std::string interrupted = error_message([&] {
            replace_file(directory, "a.opt", [](OutputFile& file) {
              file.write_line("half");
              throw RunError("interrupted");
            });
          });
          if (interrupted != "interrupted") throw RunError(interrupted);
          replace_file(directory, "a.opt", [](OutputFile& file) { file.write_line("new"); });
        });
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "^no error$");
  EXPECT_EQ(scratch.read("first/a.opt"), "first run\n");
  EXPECT_EQ(fs::hard_link_count(scratch.path("first/a.opt")), 1U);
  EXPECT_EQ(scratch.read("new.opt"), "variant\n");
  EXPECT_EQ(scratch.read("continued.opt"), "first run\nmore\n");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(scratch.path("linked.opt"))));
  EXPECT_EQ(scratch.read("linked.opt"), "");
  EXPECT_EQ(scratch.read("a.opt"), "new\n");
  EXPECT_EQ(scratch.entries(),
            (std::vector<std::string>{"a.opt", "continued.opt", "first", "linked.opt", "new.opt"}));
}

TEST(OutputFile, AFailedOpenNamesTheFile) {
  const ScratchDirectory scratch;
  EXPECT_THAT(error_message([&] { OutputFile::create(scratch.directory(), "no/a.opt").close(); }),
              StartsWith("Could not open no/a.opt: "));
}

TEST(OutputFile, AFullDiskIsReportedWhereverItShows) {
  const Directory devices("/dev");

  const auto failure_of = [&](auto action) {
    OutputFile file = OutputFile::create(devices, "full");
    file.write_line("buffered");
    return error_message([&] { action(file); });
  };
  const auto reported = StartsWith("Could not write full: ");
  EXPECT_THAT(failure_of([](OutputFile& file) { file.flush(); }), reported);
  EXPECT_THAT(failure_of([](OutputFile& file) { file.close(); }), reported);
  EXPECT_THAT(failure_of([](OutputFile& file) { file.write(Record().repeat('x', 1 << 20)); }),
              reported);
}

}  // namespace
}  // namespace pelmaridon
