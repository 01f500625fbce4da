/*
 * Moves the water surface of an initialised model by hand, lets adjust_layers_and_segments react,
 * and checks the surface layer, the active segments and what the cells then hold. MovedSurface
 * owns the model and the kinetics passed along with it. Its move_to places the surface and then
 * calls follow_surface, which does the regridding and collects the log; a test that sets the
 * surface itself calls follow_surface directly. Successive moves act on the same model, so a later
 * one starts from the grid that the earlier one left. The scenarios with a slope expect beds to be
 * lowered where those without lose segments.
 */
#include "driver/regridding/regridding.hpp"

#include <array>
#include <string>

#include <gmock/gmock.h>

#include "fixtures/error_message.hpp"
#include "fixtures/scenario.hpp"
#include "init/init_model_state.hpp"
#include "model/cell_geometry.hpp"

namespace pelmaridon {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// A started model whose surface is moved by hand. In the default basin, layer K reaches from
/// elevation 12 - K down to 11 - K.
class MovedSurface {
 public:
  // The kinetics are built from the started model, so model must stay declared before kinetics_:
  // members are initialised in order of declaration.
  explicit MovedSurface(const Scenario& s) : model(started(s)), kinetics_(model) {}

  // Sets a level surface over the branch, boundaries included, still relative to the old surface
  // layer; the regridding comes last.
  void move_to(double level) {
    const LoopCursors at = cursors_of_branch(model, 1);
    for (const int I : at.segments_and_boundaries()) {
      // Z is the depth of the surface below the top of layer KT, negative when above it: with KT
      // 6, level 5.375 gives 0.625 and level 6.84 gives -0.84.
      model.surface.Z(I) = 12 - at.KT - level;
      // KTI is the layer that the surface lies in, whatever KT is: level 5.375 gives 11 - 5 = 6.
      // The lower bound of 2 catches levels above the grid, as 14 would give -3.
      model.surface.KTI(I) = std::max(11 - static_cast<int>(level), 2);
      update_surface_cell(model, at, I);
    }
    follow_surface();
  }

  // Clearing first leaves in the log just the lines of the latest adjustment.
  void follow_surface() {
    log.clear();
    adjust_layers_and_segments(model, kinetics_,
                               [this](int /*JW*/, const Record& lines) { log += lines.str(); });
  }

  int KT() const { return model.waterbodies(1).waterbody_surface_layer; }

  Model model;
  std::string log;

 private:
  static Model started(const Scenario& s) {
    Model model = s.finish();
    init_model_state(model, s.directory());
    return model;
  }

  Kinetics kinetics_;
};

/// Segments 2 to 5, with these bottom layers.
Scenario stepped_bed(const std::array<int, 4>& beds, const Basin& basin) {
  Scenario s(basin, {.generic = 1, .epiphyton = 1});
  s.model.waterbodies(1).epiphyton(1).epiphyton_group_active = true;
  s.model.waterbodies(1).epiphyton(1).initial_epiphyton.value = 4;
  s.simulate(s.model.layout.generic_index(1));
  // Width 0 closes the layers below a segment's bed. The array starts at segment 2, and at()
  // throws for a segment outside 2 to 5.
  s.widths([&](int K, int I) { return K > beds.at(I - 2) ? 0.0 : 100.0; });
  return s;
}

TEST(Regridding, LayersComeAndGoAtTheirThresholds) {
  struct Case {
    double level;
    int KT;
  };
  // The start is layer 6, between 6 m and 5 m. Falling, it is kept with 0.41 m of water left and
  // merged with 0.39 m; at 0.1 m layer 11 stays, as the last one.
  for (const auto [level, KT] : {Case{6.84, 6}, Case{6.86, 5},  // a first layer at 0.85
                                 Case{7.79, 5}, Case{7.81, 4},  // further ones at 0.8
                                 Case{14.0, 2},                 // but never layer 1
                                 Case{5.41, 6}, Case{5.39, 7}, Case{3.39, 9}, Case{0.1, 11}}) {
    MovedSurface basin(Scenario(Basin{.segments = 2, .level = 6}));
    basin.move_to(level);
    EXPECT_EQ(basin.KT(), KT) << "at " << level;
    // The bottom of layer KT is at 11 - KT, so at 5.39 the merged layer 7 is 1.39 m thick.
    EXPECT_NEAR(basin.model.surface.H1(KT, 2), level - (11 - KT), 1e-12);
  }
}

TEST(Regridding, AMergedCellMixesByVolumeAndKeepsBothFluxIntegrals) {
  Scenario s(Basin{.segments = 2, .level = 6}, {.generic = 1});
  s.widths([](int K, int /*I*/) { return K <= 6 ? 200.0 : 50.0; });
  s.stratify(1, {20, 10});
  MovedSurface basin(s);
  constexpr int flux = 2;
  basin.model.waterbodies(1).outputs.kinetic_flux_output_list = {flux};
  basin.model.fluxes.kinetic_fluxes(flux) = PerCell(basin.model.grid.shape);
  PerCell& integral = basin.model.fluxes.kinetic_flux_integrals(flux);
  integral = PerCell(basin.model.grid.shape);
  integral(6, 2) = 3;
  integral(7, 2) = 4;

  basin.move_to(5.375);  // 75 m2 at 20 degrees over 50 m2 at 10
  // (75 * 20 + 50 * 10) / 125 = 16. The flux integrals are added instead, 3 + 4 = 7, and the upper
  // cell is cleared so that nothing counts twice.
  EXPECT_DOUBLE_EQ(basin.model.heat.T1(7, 2), 16);
  EXPECT_EQ(integral(6, 2), 0);
  EXPECT_EQ(integral(7, 2), 7);
}

TEST(Regridding, TheRatesThatFollowAChangeSeeTheWaterOfTheStartOfTheStep) {
  Scenario s(Basin{.segments = 2, .level = 6}, {.generic = 1});
  const int c = s.model.layout.generic_index(1);
  s.simulate(c);
  MovedSurface basin(s);
  ConstituentState& state = basin.model.constituents;
  // As the transport leaves a step: its start in one field, and its end, floored, in the planes.
  for (const int I : {2, 3}) {
    for (const int K : basin.model.grid.wet_layers(basin.KT(), I)) {
      state.start_concentration(K, I, c) = 2;
      state.solved_concentration(K, I, c) = -1;
      state.constituent_concentration(K, I, c) = 0;
    }
  }
  basin.move_to(5.375);  // the surface cell merges with the one below

  ASSERT_EQ(basin.KT(), 7);
  for (const int I : {2, 3}) {
    for (const int K : basin.model.grid.wet_layers(basin.KT(), I)) {
      // Both merged cells held 2 at the start, so mixing cannot alter it; 0 or -1 would come from
      // the end of the step.
      EXPECT_EQ(state.constituent_concentration(K, I, c), 2) << K << ' ' << I;
    }
  }
}

TEST(Regridding, SegmentsLeaveAndReturnWithTheWaterOfTheirNeighbour) {
  // Segment 2 is deeper than the first one that stays active, but lies behind a sill.
  Scenario s = stepped_bed({11, 6, 8, 11}, {.segments = 4, .level = 6});
  s.stratify(1, {20, 15, 10, 5});
  MovedSurface basin(s);
  Model& model = basin.model;

  // Layer 6 keeps 0.25 m and is merged, which dries segment 3, whose bed is layer 6, and cuts off
  // segment 2 behind it.
  basin.move_to(5.25);
  EXPECT_EQ(model.branches(1).CUS, 4);
  EXPECT_EQ(
      basin.log,
      "\n ************* Subtract layer 6 at Julian day = 1.000 NIT = 0  IZMIN =2 *************"
      "\n                  Subtract segments 2 through 3");

  for (const int K : {7, 8}) model.hydro.U(K, 4) = 0.3;
  basin.move_to(5.875);
  EXPECT_EQ(model.branches(1).CUS, 2);
  EXPECT_EQ(basin.log,
            "\n *************    Add layer 6 at Julian day = 1.000   NIT = 0  IZMIN =4*************"
            "\n                  Add segments 2 through 3");
  // These levels are exact in binary, so plain equality holds.
  EXPECT_EQ(model.surface.ELWS(2), 5.875);
  EXPECT_EQ(model.geometry.cell_volume(6, 2), 0.875 * 100 * 500);
  EXPECT_EQ(model.heat.T1(6, 2), model.heat.T1(6, 4));
  // Segment 4 ends at layer 8, the third of the stratified layers, and its 10 degrees fill the
  // deeper cells of segment 2.
  EXPECT_EQ(model.heat.T1(11, 2), 10) << "from the neighbour's bottom layer";
  EXPECT_EQ(model.hydro.U(6, 2), 0.3);
  EXPECT_EQ(model.hydro.U(7, 2), 0) << "under the sill";
  EXPECT_EQ(model.epiphyton.EPI(11, 2, 1), 0.01) << "a bed that was dry is seeded anew";
}

TEST(Regridding, ABranchWithoutSegmentsEndsTheRun) {
  // Losing layer 6 dries the last segment, and no active stretch is left upstream of it.
  MovedSurface basin(stepped_bed({11, 11, 11, 6}, {.segments = 4, .level = 6}));
  EXPECT_EQ(error_message([&] { basin.move_to(5.25); }),
            "Fatal error - insufficient segments in branch 1\n"
            "Julian day = 1.00 at iteration 0 with water surface layer = 7\n"
            "Minimum water surface located at segment 2 with bottom layer at 11");
}

TEST(Regridding, ARiverBorrowsALayerUnderAShallowBedAndGivesItBack) {
  MovedSurface river(stepped_bed({11, 6, 11, 11}, {.segments = 4, .level = 6.1, .slope = 1e-9}));
  Model& model = river.model;

  river.move_to(5.25);
  EXPECT_EQ(model.branches(1).CUS, 2);
  EXPECT_EQ(model.grid.segment_bottom_layer(3), 7);
  // The borrowed layer counts only the water above the real bed at 5 m: 5.25 - 5 = 0.25.
  EXPECT_NEAR(model.geometry.layer_bottom_depth(7, 3), 0.25, 1e-9);
  EXPECT_NEAR(model.geometry.surface_layer_width(3), 100, 1e-6);

  river.move_to(5.875);
  EXPECT_EQ(model.grid.segment_bottom_layer(3), 6);
  EXPECT_EQ(model.epiphyton.EPI(6, 3, 1), 4) << "the cover of the bed has gone down and come back";
  EXPECT_THAT(model.warnings.pending(),
              ElementsAre("Lowering bottom segment        3 at iteration        0 at Julian day "
                          "1.000 Z(I)=-0.250",
                          "Raising bottom layer at segment        3 at iteration        0 at "
                          "Julian day 1.000"));
}

TEST(Regridding, ARiverMayBorrowSeveralLayersInOneStep) {
  MovedSurface river(stepped_bed({11, 11, 11, 6}, {.segments = 4, .level = 6.1, .slope = 1e-9}));
  Model& model = river.model;
  model.hydro.U(6, 6) = 0.3;
  // The last segment and its boundary keep their water, while the first falls by 2 m.
  model.surface.Z(2) = 2;
  // Segment 2 now stands at 12 - 6 - 2 = 4 m, the top of layer 8, so two layers go at once.
  // Segment 5 keeps 6.1 m over its bed at 5 m, hence the depth of 1.1.
  update_surface_cell(model, cursors_of_branch(model, 1), 2);
  river.follow_surface();

  EXPECT_EQ(river.KT(), 8);
  EXPECT_EQ(model.grid.segment_bottom_layer(5), 8);
  EXPECT_NEAR(model.geometry.layer_bottom_depth(8, 5), 1.1, 1e-5);
  // The velocity at the boundary moves down with the bed, from layer 6 to layer 8.
  EXPECT_EQ(model.hydro.U(8, 6), 0.3);
}

TEST(Regridding, ARiverInTheLastLayerWarnsWhenThatIsAllButEmpty) {
  MovedSurface river(Scenario(Basin{.segments = 2, .level = 0.9, .slope = 1e-9}));
  // Z is 1 - 0.02 = 0.98 here, which brings no warning; at 0.005 it is 0.995, which does.
  river.move_to(0.02);
  EXPECT_THAT(river.model.warnings.pending(), IsEmpty());
  river.move_to(0.005);
  EXPECT_EQ(river.KT(), 11);
  EXPECT_THAT(river.model.warnings.pending(),
              ElementsAre("Low water in segment 2 water surface deviation = 0.995 at day 1.000"));
}

}  // namespace
}  // namespace pelmaridon
