#include "setup/bathymetry.hpp"

#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures/paths.hpp"
#include "setup/read_model_setup.hpp"

namespace pelmaridon {
namespace {

using testing::ElementsAre;

// One branch of the segments 2 and 3, in four layers.
constexpr const char* fixed_columns = R"( $ counts only in column 1

lengths
   100.0   200.0   300.0   400.0

levels
    11.0    12.0    13.0    14.0

orientations
      .1      .2      .3      .4

friction
    0.01    0.02    3E-2    0.04

heights
       1       2       3       4

segment 1


segment 2
     0.0    50.0    40.0

segment 3
            60.0    40.0     0.0

segment 4

)";

constexpr const char* comma_separated = R"($
segment,1,2,3,4
lengths,100,200,
300,400,surplus
levels 11 12 13 14
orientations,.1,.2,.3,.4
friction,0.01,0.02,3E-2,0.04
height,widths
1,4*0
2,,50,60,0
3,0,2*40,0
4/
)";

TEST(Bathymetry, BothLayoutsGiveTheSameGrid) {
  for (const char* text : {fixed_columns, comma_separated}) {
    Model model =
        make_model({.waterbody_count = 1, .branch_count = 1, .segment_count = 4, .layer_count = 4});
    model.waterbodies(1).waterbody_first_branch = model.waterbodies(1).waterbody_last_branch = 1;
    model.branches(1).branch_upstream_segment = 2;
    model.branches(1).branch_downstream_segment = 3;
    TextReader in = TextReader::from_text("bathymetry", text);
    SetupNotes notes;
    read_bathymetry(in, model, 1, notes);

    const auto values = [](const auto& array) { return std::vector(array.begin(), array.end()); };
    EXPECT_TRUE(in.at_end());
    EXPECT_THAT(values(model.grid.segment_length), ElementsAre(100, 200, 300, 400));
    EXPECT_THAT(values(model.surface.ELWS), ElementsAre(11, 12, 13, 14));
    EXPECT_THAT(values(model.grid.segment_orientation), ElementsAre(0.1, 0.2, 0.3, 0.4));
    EXPECT_THAT(values(model.grid.friction_coefficient), ElementsAre(0.01, 0.02, 0.03, 0.04));
    EXPECT_THAT(values(model.waterbodies(1).waterbody_layer_height), ElementsAre(1, 2, 3, 4));
    EXPECT_THAT(values(model.geometry.geometry_width),
                ElementsAre(0, 0, 0, 0, 0, 50, 40, 0, 0, 60, 40, 0, 0, 0, 0, 0));
  }
}

TEST(Bathymetry, LongListsContinueAndEachWaterbodyFillsItsOwnSegments) {
  const Model fixed = read_model_setup(Directory(test_data_path("everything")));
  EXPECT_EQ(fixed.surface.ELWS(12), 312.4);
  EXPECT_EQ(fixed.geometry.geometry_width(10, 11), 170);
  EXPECT_EQ(fixed.geometry.geometry_width(11, 11), 150);

  const Model three = read_model_setup(Directory(test_data_path("cascade")));
  EXPECT_EQ(three.grid.segment_length(23), 600);
  EXPECT_EQ(three.geometry.geometry_width(2, 24), 107);
  EXPECT_EQ(three.geometry.cell_width(17, 35), 43);
  EXPECT_EQ(three.surface.H1(17, 36), 1);
}

}  // namespace
}  // namespace pelmaridon
