#include "setup/bathymetry.hpp"

#include <string>
#include <utility>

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

/// A waterbody of one branch, of segments 2 and 3 between the two boundary segments, and 4 layers.
Model one_branch_of_two_segments() {
  Model model =
      make_model({.waterbody_count = 1, .branch_count = 1, .segment_count = 4, .layer_count = 4});
  model.waterbodies(1).waterbody_first_branch = model.waterbodies(1).waterbody_last_branch = 1;
  model.branches(1).branch_upstream_segment = 2;
  model.branches(1).branch_downstream_segment = 3;
  return model;
}

TEST(Bathymetry, BothLayoutsGiveTheSameGrid) {
  for (const char* text : {fixed_columns, comma_separated}) {
    Model model = one_branch_of_two_segments();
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

/// The doubts that the bathymetry of one branch of segments 2 and 3 leaves, each of the two
/// segments as long and as wide in its two layers of water as given, for a failure of the flow or
/// for any failure.
std::pair<std::string, std::string> doubts_of_grid(const std::string& length,
                                                   const std::string& width) {
  const std::string text = "$\nsegment,1,2,3,4\nlengths,100," + length + ',' + length +
                           ",100\nlevels,4*13\norientations,4*0\nfriction,4*30\nheights,4*1\n"
                           "1,4*0\n2,0," +
                           width + ',' + width + ",0\n3,0," + width + ',' + width + ",0\n4,4*0\n";
  Model model = one_branch_of_two_segments();
  TextReader in = TextReader::from_text("bathymetry", text);
  SetupNotes notes;
  read_bathymetry(in, model, 1, notes);
  return {notes.doubts({}, {}, /*of_the_flow=*/true), notes.doubts({}, {}, false)};
}

// A segment in km where m are read is far shorter than the water is wide, which makes every
// volume a thousandth of what it is; a channel of a laboratory and a fine grid of a wide river are
// as short or as narrow, but not both.
TEST(Bathymetry, ALengthInKmIsDoubtedForAnyFailure) {
  const auto [flow, any] = doubts_of_grid("1.2", "60");
  const std::string km =
      "bathymetry, line 3, columns 13-15, segment_length of segment 2 = \"1.2\": the segment is "
      "shorter than 10 m and than a tenth of its width, wider than 10 m, in 2 of the 2 segments "
      "that hold water, the first of them here, 1.2 m long and 60 m wide; a segment of a natural "
      "water is some 50 m to 10 km long; is the length in km?\n";
  EXPECT_THAT(flow, testing::HasSubstr(km));
  EXPECT_THAT(any, testing::HasSubstr(km));

  const auto [laboratory_flow, laboratory_any] = doubts_of_grid("0.1", "0.3");
  EXPECT_THAT(laboratory_flow,
              testing::HasSubstr("segment_length of segment 2 = \"0.1\": is shorter than a metre"));
  EXPECT_EQ(laboratory_any, "");
  EXPECT_EQ(doubts_of_grid("20", "2000").first, "");
  EXPECT_EQ(doubts_of_grid("5", "8").first, "");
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
