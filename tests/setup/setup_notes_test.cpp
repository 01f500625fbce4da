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

// Ten segments of one bathymetry with Manning's n for a Chezy coefficient are one fault.
TEST(SetupNotes, OneReasonInManyPlacesOfAFileIsOneLineWithACount) {
  SetupNotes notes;
  for (int line = 20; line < 30; ++line) {
    notes.doubt({.file = "geometry_1.npt", .line = line}, "is small for a Chezy coefficient");
  }
  notes.doubt({.file = "geometry_2.npt", .line = 20}, "is small for a Chezy coefficient");
  EXPECT_EQ(notes.doubts(),
            "Input values that may be the cause:\n"
            "  geometry_1.npt, line 20: is small for a Chezy coefficient, and so are 9 more of "
            "geometry_1.npt\n"
            "  geometry_2.npt, line 20: is small for a Chezy coefficient\n");
  // They bear on the flow alone, and a failure of another kind leaves them out.
  EXPECT_EQ(notes.doubts({}, {}, /*own=*/false), "");
}

}  // namespace
}  // namespace pelmaridon
