#include "setup/setup_notes.hpp"

#include <array>
#include <string>

#include <gtest/gtest.h>

namespace pelmaridon {
namespace {

TEST(SetupNotes, InputsNamedByTheRunComeBeforeTheOddValues) {
  SetupNotes notes;
  EXPECT_EQ(notes.doubts(), "");
  const std::array<std::string, 1> late{"weather.npt, line 4: begins late"};
  EXPECT_EQ(notes.doubts(late), "Input values that may be the cause:\n  " + late[0] + '\n');

  notes.doubt({.file = "hm_con.npt", .line = 9}, "is very large");
  EXPECT_EQ(notes.doubts(late), "Input values that may be the cause:\n  " + late[0] +
                                    "\n  hm_con.npt, line 9: is very large\n");
}

}  // namespace
}  // namespace pelmaridon
