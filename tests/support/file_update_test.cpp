/*
 * Exercises replace_file, truncate_at_block and holds_line_to_cut on real files in a scratch
 * directory and compares what the disk holds afterwards. replace_file hands a writer callback an
 * OutputFile, and the old contents are looked at both while the callback runs and after it throws.
 * The other two take a count of header lines and a judge that gives a line its LineFate: one
 * shortens the file at the first cut, the other only tells whether there is such a line.
 */
#include "support/file_update.hpp"

#include <algorithm>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <gtest/gtest.h>

#include "fixtures/error_message.hpp"
#include "fixtures/scratch_directory.hpp"
#include "support/own_files.hpp"

namespace pelmaridon {
namespace {

namespace fs = std::filesystem;

TEST(ReplaceFile, KeepsTheOldFileUntilTheNewOneIsWhole) {
  const ScratchDirectory scratch;
  scratch.write("a.opt", "old\n");

  // Fails after a line has been written, so there is a half-made draft to get rid of when the
  // exception passes through replace_file.
  const auto interrupted = [](OutputFile& file) {
    file.write_line("half");
    throw RunError("interrupted");
  };
  // A file of the user's of whatever name the draft might have had.
  scratch.write("a.opt.tmp", "the user's\n");
  // The replacement is a new file, so these permissions survive only if they are carried over from
  // the old one; the last check of the test depends on this.
  constexpr auto kept_from_others = fs::perms::owner_read | fs::perms::owner_write;
  fs::permissions(scratch.path("a.opt"), kept_from_others);
  // A directory is iterated in no fixed order, so the names are sorted before two listings are
  // compared. A draft left behind would show as an extra name.
  const auto entries = [&] {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(scratch.directory().path())) {
      names.push_back(entry.path().filename().string());
    }
    std::ranges::sort(names);
    return names;
  };
  const std::vector<std::string> before = entries();
  EXPECT_EQ(error_message([&] { replace_file(scratch.directory(), "a.opt", interrupted); }),
            "interrupted");
  EXPECT_EQ(entries(), before);

  // The flush sends "new" to the draft, yet a.opt read by its name still gives "old": the new file
  // takes the name only once the callback has returned.
  replace_file(scratch.directory(), "a.opt", [&](OutputFile& file) {
    file.write_line("new");
    file.flush();
    EXPECT_EQ(scratch.read("a.opt"), "old\n");
  });
  EXPECT_EQ(scratch.read("a.opt"), "new\n");
  EXPECT_EQ(entries(), before);
  EXPECT_EQ(scratch.read("a.opt.tmp"), "the user's\n");
  EXPECT_EQ(fs::status(scratch.path("a.opt")).permissions(), kept_from_others);
}

TEST(TruncateAtBlock, CutsAfterTheHeaderOnly) {
  struct Case {
    const char* before;
    // The expected result of the call: false when the file has fewer than two complete header
    // lines. "h\nh" has only one line end, so it is refused and left as it was.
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
  // The file does not exist yet, which gives false even when no header is asked for.
  EXPECT_FALSE(truncate_at_block(scratch.directory(), "a.opt", 0, judge));
  for (const auto& [before, usable, after] : cases) {
    scratch.write("a.opt", before);
    EXPECT_EQ(truncate_at_block(scratch.directory(), "a.opt", 2, judge), usable) << before;
    EXPECT_EQ(scratch.read("a.opt"), after);
  }
}

/// A continued run whose file shares its name with another, by a symbolic or a hard link, claims
/// it as a copy of its own, and cuts only that.
TEST(TruncateAtBlock, ALinkedFileIsClaimedAsACopyAndOnlyTheCopyIsCut) {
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
    // The claim has to come before the cut: it puts the copy in the link's place, so that
    // truncating by name reaches the copy and not first/a.opt.
    OutputFile claimed =
        OutputFile::adopt(claim_output(scratch.directory(), "a.opt", true).take(), "a.opt");
    EXPECT_TRUE(truncate_at_block(scratch.directory(), "a.opt", 1, judge));
    // The file was opened before it was shortened, and "2" must still follow "1" directly. Writing
    // at an offset remembered from before the cut would leave a gap there.
    claimed.write_line("2");
    claimed.close();
    EXPECT_EQ(scratch.read("a.opt"), "h\n1\n2\n");
    EXPECT_EQ(std::filesystem::hard_link_count(scratch.path("a.opt")), 1U);
    EXPECT_FALSE(std::filesystem::is_symlink(scratch.path("a.opt")));
    EXPECT_EQ(scratch.read("first/a.opt"), "h\n1\nlate\n");
  }
}

// An undecided line waits for a later line to settle its fate. In the second tail "late" cuts, and
// the cut starts at the "title" before it; where the file ends first, the waiting "title" goes as
// well. An unfinished "la" settles nothing, though the judge would keep it.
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

/// Only a line after the header that the judge cuts counts, before any end of an earlier run,
/// which every run writes again; a name that is no plain file is not even opened.
TEST(HoldsLineToCut, FindsOnlyLinesCutAfterTheHeader) {
  struct Case {
    const char* contents;
    bool found;
  };
  // In the third case "late" comes after "end", where the search has already stopped, so nothing
  // is found.
  const Case cases[] = {
      {"late\nh\n1\n", false},   {"h\nh\n1\nlate\n", true}, {"h\nh\nend\nlate\n", false},
      {"h\nh\n1\nend\n", false}, {"h\nh\nla", false},       {"", false},
  };
  const auto judge = [](std::string_view line) {
    if (line == "end") return LineFate::ending;
    return line == "late" ? LineFate::cut : LineFate::keep;
  };
  const ScratchDirectory scratch;
  EXPECT_FALSE(holds_line_to_cut(scratch.directory(), "a.opt", 2, judge));
  for (const auto& [contents, found] : cases) {
    scratch.write("a.opt", contents);
    EXPECT_EQ(holds_line_to_cut(scratch.directory(), "a.opt", 2, judge), found) << contents;
  }
  // Opening a pipe for reading normally waits for a writer, so a call that opened this one could
  // hang the test instead of failing it.
  ASSERT_EQ(::mkfifo(scratch.path("b.opt").c_str(), 0600), 0);
  EXPECT_FALSE(holds_line_to_cut(scratch.directory(), "b.opt", 2, judge));
}

}  // namespace
}  // namespace pelmaridon
