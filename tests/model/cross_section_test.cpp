#include "model/cross_section.hpp"

#include <gtest/gtest.h>

#include "model/constants.hpp"

namespace pelmaridon {
namespace {

constexpr int I = 2;

/// A trapezoid in the layers 2 to 4, each 2 m high: 10 m wide at the bed, at elevation 0, and 4 m
/// wider with every metre. Layer 1, from 6 m up, is 40 m wide. Under the bed lie the empty layers 5
/// and 6, from 0 to -4 m.
class Trapezoid : public testing::Test {
 protected:
  static double width(double elevation) { return 10 + 4 * elevation; }
  static double area(double elevation) { return (10 + 2 * elevation) * elevation; }

  Trapezoid() {
    model.waterbodies(1).waterbody_layer_height.fill(2);
    model.grid.segment_bottom_layer(I) = 4;
    for (const int K : one_to(7)) model.grid.layer_top_elevation(K, I) = 10 - 2 * K;
    for (const int K : one_to(4)) {
      const double bottom = 8 - 2 * K;
      model.geometry.layer_bottom_width(K, I) = width(bottom);
      model.geometry.geometry_width(K, I) = K == 1 ? 40 : width(bottom + 1);
      model.geometry.layer_area(K, I) = area(bottom + 2) - area(bottom);
    }
  }

  AreaAndWidth between(double upper, double lower) const {
    return area_between_elevations(model, 1, I, upper, lower);
  }

  Model model =
      make_model({.waterbody_count = 1, .branch_count = 1, .segment_count = 3, .layer_count = 7});
};

TEST_F(Trapezoid, AreaAndWidthFollowTheClosedForm) {
  for (const double upper : {0.0, 0.4, 1.0, 1.7, 2.0, 3.5, 5.9}) {
    for (const double lower : {0.0, upper / 3, upper}) {
      EXPECT_NEAR(between(upper, lower).area, area(upper) - area(lower), 1e-12) << upper;
      EXPECT_NEAR(between(upper, lower).width, width(upper), 1e-12) << upper;
    }
  }
}

TEST_F(Trapezoid, TheUpperHalfOfALayerHasItsOwnSlope) {
  model.geometry.layer_bottom_width(3, I) = width(1);  // vertical sides from 1 m to 2 m
  EXPECT_NEAR(between(1.5, 0).area, area(1) + 0.5 * width(1), 1e-12);
  EXPECT_NEAR(between(1.5, 0).width, width(1), 1e-12);
}

TEST_F(Trapezoid, NothingLiesUnderTheBedAndLayerOneKeepsItsWidth) {
  EXPECT_EQ(between(-1, -5).area, 0);
  EXPECT_NEAR(between(3, -5).area, area(3), 1e-12);
  EXPECT_NEAR(between(11, 0).area, area(6) + 5 * 40, 1e-12);
  EXPECT_EQ(between(11, 0).width, 40);

  model.grid.segment_bottom_layer(I) = 2;
  EXPECT_EQ(between(3, 2).area, 0);
  EXPECT_NEAR(between(5, 2).area, area(5) - area(4), 1e-12);
}

TEST_F(Trapezoid, TheCorrectedSurfaceHoldsTheAreaThatWasMovedAndFindsItsLayer) {
  struct Case {
    double level;
    int layer;
  };
  model.waterbodies(1).waterbody_surface_layer = 3;
  model.geometry.cell_width(3, I) = width(3);
  model.surface.SZ(I) = 1;
  for (const auto [level, layer] :
       {Case{7, 2}, Case{4.5, 2}, Case{3.5, 3}, Case{3, 3}, Case{1.5, 4}, Case{-0.5, 4}}) {
    model.surface.Z(I) = 1 - (area(level) - area(3)) / width(3);
    surface_elevation_from_quadratic(model, 1, I);
    EXPECT_NEAR(model.surface.Z(I), 4 - level, 1e-12);
    EXPECT_EQ(model.surface.KTI(I), layer) << level;
  }
}

// A river whose surface falls under the bed of a segment lends it layers from under the bed, a
// micrometre wide. The surface is sought down to the lowest of them: it lies in a borrowed layer,
// and not in the bed's layer, whose full width would then meet the wind and the walls.
TEST_F(Trapezoid, ASurfaceUnderTheBedLiesInTheBorrowedLayerThatHoldsIt) {
  struct Case {
    int bottom;  ///< the borrowed one, which is also the surface layer
    double level;
    int layer;
  };
  model.grid.initial_bottom_layer(I) = 4;
  for (const auto [bottom, level, layer] :
       {Case{5, 1, 4}, Case{5, -1, 5}, Case{6, -1, 5}, Case{6, -3, 6}, Case{6, -5, 6}}) {
    model.grid.segment_bottom_layer(I) = bottom;
    model.waterbodies(1).waterbody_surface_layer = bottom;
    for (const int K : Range{5, bottom}) {
      model.geometry.saved_geometry_width(K, I) = lowered_bottom_width;
    }
    model.geometry.cell_width(bottom, I) = lowered_bottom_width;
    model.surface.SZ(I) = model.surface.Z(I) = model.grid.layer_top_elevation(bottom, I) - level;
    surface_elevation_from_quadratic(model, 1, I);
    EXPECT_EQ(model.surface.KTI(I), layer) << "bottom " << bottom << ", level " << level;
  }
}

TEST(SlopingSides, VerticalSidesAndOverhangsHaveAnAnswerToo) {
  EXPECT_EQ(depression_between_sloping_sides(0.5, 0.25, 10, 0), 0.25);
  // Sides that close in by 4 m a metre hold 8 m2 in one metre, and 12.5 m2 at most.
  EXPECT_NEAR(depression_between_sloping_sides(0.5, -0.3, 10, -4), -0.5, 1e-14);
  EXPECT_EQ(depression_between_sloping_sides(0.5, -0.8, 10, -4), -0.8);
}

}  // namespace
}  // namespace pelmaridon
