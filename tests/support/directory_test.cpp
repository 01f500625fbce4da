#include "support/directory.hpp"

#include <gtest/gtest.h>

#include "fixtures/scratch_directory.hpp"

namespace pelmaridon {
namespace {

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
