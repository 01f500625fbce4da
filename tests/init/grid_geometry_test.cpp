/*
 * Starts models from small basins and checks what the start derives from them: the surface layer,
 * the first segment that holds enough water, the elevations of connected branches, and the widths
 * where two waterbodies meet. Each test describes its basins in a `Scenario`, changes it as
 * needed, and lets `started` build the model. Layers are numbered downwards, so a higher number
 * lies deeper.
 */
#include <array>
#include <cmath>

#include <gmock/gmock.h>

#include "fixtures/error_message.hpp"
#include "fixtures/scenario.hpp"
#include "init/init_model_state.hpp"

namespace pelmaridon {
namespace {

using testing::HasSubstr;

Model started(const Scenario& s) {
  // Each call makes a new model, so a scenario can be changed and started again.
  Model model = s.finish();
  init_model_state(model, s.directory());
  return model;
}

double bed(const Model& model, int I) {
  // The layer with the highest number lies under the bed, so its top is the bed.
  return model.grid.layer_top_elevation(model.dimensions.layer_count, I);
}

// Ten layers of 1 m: layer 2 reaches from 9 to 10 m, layer 11 from 0 to 1 m.
TEST(InitialSurface, EveryLevelIsKeptWhereverTheSurfaceLayerLies) {
  struct Case {
    double upstream, downstream;  // levels
    int KT, upstream_KTI;
  };
  // The lowest level decides KT: 8.5 m lies in layer 3, and KT is the layer below it, 4. With 10.4
  // and 6.5 m the lower one lies in layer 5, which gives 6. A level above the grid gives 2, and
  // one in the bottom layer stays at 11.
  for (const Case& c : {Case{10.4, 10.4, 2, 2},
                        {8.5, 8.5, 4, 3},
                        {8.0, 8.0, 4, 3},
                        {10.4, 6.5, 6, 2},
                        {8.5, 5.2, 7, 3},
                        {0.6, 0.6, 11, 11}}) {
    SCOPED_TRACE(testing::Message() << c.upstream << " and " << c.downstream << " m");
    Scenario s(Basin{.segments = 2});
    s.levels([&](int I) { return I == 2 ? c.upstream : c.downstream; });
    const Model model = started(s);

    EXPECT_EQ(model.waterbodies(1).waterbody_surface_layer, c.KT);
    EXPECT_EQ(model.surface.KTI(2), c.upstream_KTI);
    // The elevation of the bottom of layer KT: 7 m for layer 4, so a level of 8.5 m makes the cell
    // 1.5 m thick and its area 150 m2.
    const double under_surface_cell = 11 - c.KT;
    EXPECT_NEAR(model.geometry.cell_area_2(c.KT, 2), 100 * (c.upstream - under_surface_cell), 1e-9);
    EXPECT_NEAR(model.surface.H2(c.KT, 3), c.downstream - under_surface_cell, 1e-12);
    EXPECT_TRUE(model.warnings.pending().empty());
  }
}

TEST(InitialSurface, ALevelUnderTheGridStartsAtItsTopWithAWarning) {
  const Model model = started(Scenario(Basin{.segments = 1, .level = -3}));
  EXPECT_EQ(model.surface.ELWS(2), 10);
  ASSERT_EQ(model.warnings.input.count(), 1);
  EXPECT_THAT(model.warnings.input.all().front().line(),
              HasSubstr("ELWS of segment 2: lies below the bed of every segment of branch 1, of "
                        "which the lowest, in segment 2, is at 0 m, and under the bottom of the "
                        "grid, so the run starts it at the top, 10 m"));
}

TEST(InitialSurface, TheBranchBeginsBelowTheLastSegmentThatIsTooShallow) {
  Scenario s(Basin{.segments = 5, .level = 6.5});  // the surface layer is 6
  // From layer 6 down, segments 2 to 6 have 0, 4, 1, 2 and 6 layers. With a minimum of 2, segment
  // 4 is the last that fails, so the branch begins at 5, and segment 3 is left out though it is
  // deep enough.
  s.widths([](int K, int I) { return K <= std::array{5, 9, 6, 7, 11}[I - 2] ? 100.0 : 0.0; });
  s.model.branches(1).branch_minimum_layers = 2;
  const Model model = started(s);
  EXPECT_EQ(model.branches(1).CUS, 5);
  EXPECT_EQ(model.statistics.active_cell_count, 2 + 6);

  // Even the deepest segment has only 6 layers, so none is left to begin at.
  s.model.branches(1).branch_minimum_layers = 7;
  EXPECT_THAT(error_message([&] { started(s); }), HasSubstr("branch 1 holds no water"));
}

TEST(LayerElevations, EachSlopingBranchHangsOnTheOneThatItMeets) {
  const Basin reach{.segments = 3, .length = 1000, .slope = 0.002, .same_waterbody = true};
  Basin lowest = reach;
  lowest.same_waterbody = false;
  lowest.bottom = 50;
  Scenario s({lowest, reach, reach});  // segments 2-4, 7-9 and 12-14
  s.join_in_line(2, 1);
  EXPECT_THAT(error_message([&] { started(s); }), HasSubstr("branch 3 is not connected"));

  s.discharge_into(3, 8);
  const Model model = started(s);
  const double fall = 1000 * std::sin(std::atan(0.002));
  // Segment 9 lies one fall above segment 2, at 3. Segment 14 lies one above segment 8, which is
  // at 4 and takes its discharge.
  const std::pair<int, int> falls_above_the_end[] = {{4, 0}, {2, 2},  {9, 3},
                                                     {7, 5}, {14, 5}, {12, 7}};
  for (const auto& [I, falls] : falls_above_the_end) {
    EXPECT_NEAR(bed(model, I), 50 + falls * fall, 1e-12) << "segment " << I;
  }
}

// A branch that leaves another begins at the elevation of the centre of its head segment.
TEST(LayerElevations, ABranchThatLeavesAnotherHangsOnItWhicheverIsTheLowest) {
  const Basin lowest{.segments = 3, .length = 1000, .bottom = 50, .slope = 0.002};
  Basin other = lowest;
  other.same_waterbody = true;
  const double fall = 1000 * std::sin(std::atan(0.002));
  struct Case {
    int leaving;
    int head_segment;
    double falls_at_segment_9;
  };
  // Branch 1 begins half a segment above segment 2, at 2.5 falls; with its head at the centre of
  // segment 8, segment 9 lies at 1.5. A head at segment 9, the last of its branch, joins end to
  // end: 2 + 1 = 3. Branch 2 leaving segment 3, at 1 fall, puts segment 9 at 1 - 2.5 = -1.5.
  for (const auto [leaving, head_segment, falls] : {Case{1, 8, 1.5}, {1, 9, 3}, {2, 3, -1.5}}) {
    Scenario s({lowest, other});  // segments 2-4 and 7-9
    s.model.branches(leaving).upstream.head_segment = head_segment;
    const Model model = started(s);
    EXPECT_NEAR(bed(model, 9), 50 + falls * fall, 1e-12) << "head segment " << head_segment;
    EXPECT_NEAR(bed(model, 7) - bed(model, 9), 2 * fall, 1e-12);
  }
}

// The side arm's layers lie half a metre above those of the lake, whose bed is at 5 m.
TEST(BoundaryWidths, AHeadInAnotherWaterbodyIsMatchedByElevation) {
  Scenario s({Basin{.segments = 3, .level = 9}, Basin{.segments = 2, .level = 9, .bottom = 0.5}});
  s.widths([](int K, int I) { return I > 5 ? 30.0 : K <= 6 ? 220.0 - 20 * K : 0.0; });
  s.discharge_into(2, 3);
  const Model model = started(s);

  const int boundary = s.last_segment(2) + 1;
  EXPECT_EQ(model.geometry.geometry_width(2, boundary), 180);
  // Layer 3 of the arm spans 8.5 to 9.5 m, half of it beside lake layer 2, 180 m wide, and half
  // beside layer 3, 160 m wide.
  EXPECT_NEAR(model.geometry.geometry_width(3, boundary), (180 + 160) / 2.0, 1e-9);
  EXPECT_NEAR(model.geometry.geometry_width(6, boundary), (120 + 100) / 2.0, 1e-9);
  // Layer 7 of the arm spans 4.5 to 5.5 m, so its upper half still meets the lake above the bed.
  EXPECT_EQ(model.grid.right_face_bottom_layer(boundary - 1), 7);
}

}  // namespace
}  // namespace pelmaridon
