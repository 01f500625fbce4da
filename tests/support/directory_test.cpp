#include "support/directory.hpp"

#include <filesystem>
#include <istream>
#include <memory>
#include <string>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "fixtures/scratch_directory.hpp"

namespace pelmaridon {
namespace {

/// What is read is the file that was judged to be one: a pipe put in its place afterwards, which
/// would hold the run until someone wrote to it, is never opened.
TEST(Directory, AnInputIsReadThroughWhatWasChecked) {
  const ScratchDirectory scratch;
  scratch.write("wind.npt", "checked\n");
  const std::unique_ptr<std::istream> input = scratch.directory().open_input("wind.npt");
  std::filesystem::remove(scratch.path("wind.npt"));
  ASSERT_EQ(::mkfifo(scratch.path("wind.npt").c_str(), 0600), 0);
  std::string line;
  EXPECT_TRUE(std::getline(*input, line));
  EXPECT_EQ(line, "checked");
  input->seekg(0);
  EXPECT_EQ(input->get(), 'c');
  EXPECT_FALSE(std::getline(*input, line) && std::getline(*input, line));
}

TEST(Directory, FindsInputsNamedOnAnotherSystem) {
  const ScratchDirectory scratch;
  scratch.write("Inputs/Wind.npt", "");
  const std::string path = scratch.path("Inputs/Wind.npt");
  for (const char* name : {"Inputs/Wind.npt  ", "inputs/WIND.NPT", "INPUTS\\wind.npt"}) {
    EXPECT_EQ(scratch.directory().find_input(name), path) << name;
  }
  EXPECT_EQ(Directory("elsewhere").find_input(path), path);
  EXPECT_TRUE(scratch.directory().has_input(".\\inputs\\..\\inputs\\wind.npt"));
  for (const char* name : {"", "Wind.npt", "other\\Wind.npt", "Inputs/Wind.npt/x"}) {
    EXPECT_FALSE(scratch.directory().has_input(name)) << name;
  }
  // A folder is there, to be refused as what it is when it is opened.
  EXPECT_TRUE(scratch.directory().has_input("inputs"));
  EXPECT_FALSE(scratch.directory().find_input("inputs"));
}

TEST(Directory, PrefersTheNameAsWritten) {
  const ScratchDirectory scratch;
  scratch.write("A.npt", "");
  scratch.write("a.npt", "");
  EXPECT_EQ(scratch.directory().find_input("a.npt"), scratch.path("a.npt"));
}

TEST(Directory, AnOutputFindsItsFolderButKeepsItsOwnName) {
  const ScratchDirectory scratch;
  scratch.write("Results/level.opt", "");
  EXPECT_EQ(scratch.directory().output_path("results\\LEVEL.opt  "),
            scratch.path("Results/LEVEL.opt"));

  scratch.directory().remove_output("results\\level.opt");
  EXPECT_FALSE(scratch.contains("Results/level.opt"));
  EXPECT_NO_THROW(scratch.directory().remove_output("results\\level.opt"));
}

}  // namespace
}  // namespace pelmaridon
