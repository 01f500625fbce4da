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
  constexpr auto flow = SetupNotes::Bearing::flow;
  SetupNotes notes;
  for (int line = 20; line < 30; ++line) {
    notes.doubt({.file = "geometry_1.npt", .line = line}, "is small for a Chezy coefficient", flow);
  }
  notes.doubt({.file = "geometry_2.npt", .line = 20}, "is small for a Chezy coefficient", flow);
  EXPECT_EQ(notes.doubts(),
            "Input values that may be the cause:\n"
            "  geometry_1.npt, line 20: is small for a Chezy coefficient, and so are 9 more of "
            "geometry_1.npt\n"
            "  geometry_2.npt, line 20: is small for a Chezy coefficient\n");
  // They bear on the flow alone, and a failure of another kind leaves them out.
  EXPECT_EQ(notes.doubts({}, {}, /*of_the_flow=*/false), "");
}

/// A share or a rate bears on any failure, and a value with two reasons to doubt it is named once.
TEST(SetupNotes, AValueOfAQuantityBearsOnAnyFailureAndIsNamedOnce) {
  SetupNotes notes;
  const Place albedo{.file = "hm_con.npt", .line = 69, .first_column = 25, .last_column = 32};
  notes.doubt(albedo, "is not between 0 and 1, as a share must be");
  notes.doubt(albedo, "is odd for any real case");
  notes.doubt({.file = "geometry_1.npt", .line = 20}, "is small for a Chezy coefficient",
              SetupNotes::Bearing::flow);
  const std::string share =
      "  hm_con.npt, line 69, columns 25-32: is not between 0 and 1, as a "
      "share must be\n";
  EXPECT_EQ(notes.doubts({}, {}, /*of_the_flow=*/false),
            "Input values that may be the cause:\n" + share);
  EXPECT_EQ(notes.doubts(), "Input values that may be the cause:\n" + share +
                                "  geometry_1.npt, line 20: is small for a Chezy coefficient\n");
}

}  // namespace
}  // namespace pelmaridon
