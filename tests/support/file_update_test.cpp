#include "support/file_update.hpp"

#include <filesystem>

#include <gtest/gtest.h>

#include "fixtures/error_message.hpp"
#include "fixtures/scratch_directory.hpp"

namespace pelmaridon {
namespace {

TEST(ReplaceFile, KeepsTheOldFileUntilTheNewOneIsWhole) {
  const ScratchDirectory scratch;
  scratch.write("a.opt", "old\n");

  const auto interrupted = [](OutputFile& file) {
    file.write_line("half");
    throw RunError("interrupted");
  };
  EXPECT_EQ(error_message([&] { replace_file(scratch.directory(), "a.opt", interrupted); }),
            "interrupted");
  EXPECT_FALSE(scratch.contains("a.opt.tmp"));

  replace_file(scratch.directory(), "a.opt", [&](OutputFile& file) {
    file.write_line("new");
    file.flush();
    EXPECT_EQ(scratch.read("a.opt"), "old\n");
  });
  EXPECT_EQ(scratch.read("a.opt"), "new\n");
  EXPECT_FALSE(scratch.contains("a.opt.tmp"));
}

TEST(TruncateAtBlock, CutsAfterTheHeaderOnly) {
  struct Case {
    const char* before;
    bool usable;
    const char* after;
  };
  const Case cases[] = {
      {"late\nh\n1\nlate\n2\n", true, "late\nh\n1\n"},
      {"h\r\nh\r\n1\r\nlate\r\n", true, "h\r\nh\r\n1\r\n"},
      {"h\nh\nlate\n", true, "h\nh\n"},
      {"h\nh\n1\n2\n", true, "h\nh\n1\n2\n"},
      {"h\nh\n1\nla", true, "h\nh\n1\n"},
      {"h\nh", false, "h\nh"},
      {"", false, ""},
  };
  const ScratchDirectory scratch;
  const auto judge = [](std::string_view line) {
    return line == "late" ? LineFate::cut : LineFate::keep;
  };
  EXPECT_FALSE(truncate_at_block(scratch.directory(), "a.opt", 0, judge));
  for (const auto& [before, usable, after] : cases) {
    scratch.write("a.opt", before);
    EXPECT_EQ(truncate_at_block(scratch.directory(), "a.opt", 2, judge), usable) << before;
    EXPECT_EQ(scratch.read("a.opt"), after);
  }
}

/// A continued run whose file shares its name with another, by a symbolic or a hard link, cuts
/// and continues a copy of its own.
TEST(TruncateAtBlock, ALinkedFileIsCopiedAndOnlyTheCopyIsCut) {
  for (const bool hard : {false, true}) {
    SCOPED_TRACE(hard ? "hard link" : "symbolic link");
    const ScratchDirectory scratch;
    scratch.write("first/a.opt", "h\n1\nlate\n");
    if (hard) {
      std::filesystem::create_hard_link(scratch.path("first/a.opt"), scratch.path("a.opt"));
    } else {
      std::filesystem::create_symlink("first/a.opt", scratch.path("a.opt"));
    }
    const auto judge = [](std::string_view line) {
      return line == "late" ? LineFate::cut : LineFate::keep;
    };
    EXPECT_TRUE(truncate_at_block(scratch.directory(), "a.opt", 1, judge));
    EXPECT_EQ(scratch.read("a.opt"), "h\n1\n");
    EXPECT_EQ(std::filesystem::hard_link_count(scratch.path("a.opt")), 1U);
    EXPECT_FALSE(std::filesystem::is_symlink(scratch.path("a.opt")));
    EXPECT_EQ(scratch.read("first/a.opt"), "h\n1\nlate\n");
  }
}

TEST(TruncateAtBlock, UndecidedLinesGoWithTheirBlock) {
  const auto judge = [](std::string_view line) {
    if (line == "title") return LineFate::undecided;
    return line == "late" ? LineFate::cut : LineFate::keep;
  };
  const ScratchDirectory scratch;
  for (const char* tail : {"", "title\nlate\nrow\n", "title\n", "title\nla"}) {
    scratch.write("a.opt", std::string("title\nearly\nrow\n") + tail);
    EXPECT_TRUE(truncate_at_block(scratch.directory(), "a.opt", 0, judge));
    EXPECT_EQ(scratch.read("a.opt"), "title\nearly\nrow\n") << tail;
  }
}

}  // namespace
}  // namespace pelmaridon
