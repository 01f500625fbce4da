/*
 * Checks what share of the sunlight reaches the water past trees on the banks and past the
 * terrain. Each test sets the shade data of segment 2 in a one-cell Flume and asks sunlit for sun
 * positions whose shadows can be worked out by hand.
 */
#include "transport/heat/shading.hpp"

#include <cmath>

#include <gtest/gtest.h>

#include "transport/flume.hpp"

namespace pelmaridon {
namespace {

constexpr double degree = pi / 180;

// The altitude is passed on in degrees, the azimuth in radians.
double sunlit(const Flume& flume, double altitude, double azimuth) {
  return sunlit_share(flume.model, {altitude, azimuth * degree}, Flume::KT, 2);
}

TEST(Shading, TreesCoverTheShareOfTheWidthThatTheirShadowReaches) {
  // The water is 10 m wide and stands at 1 m. The left trees rise 8 m over it, 2 m from its edge;
  // the right ones 4 m, right at the edge.
  Flume flume(1, 1);
  // Distances count from the centre line: 7 - 5 leaves 2 m on the left, while 3 falls inside the
  // half width and counts as the edge.
  flume.model.heat.shade(2) = {.left_bank_tree_top_elevation = 9,
                               .right_bank_tree_top_elevation = 5,
                               .left_bank_distance = 7,
                               .right_bank_distance = 3,
                               .left_bank_density_window = 0.9,
                               .right_bank_density_window = 1,
                               .left_bank_density = 0.5,
                               .right_bank_density = 0.25,
                               .density_window_start_day = 100,
                               .density_window_end_day = 200};
  struct Case {
    double altitude;
    double bearing;  // of the sun from the segment's orientation
    int day;
    double share;
  };
  // At 45 degrees and square to the segment the left shadow is 8 m long, so 6 of 10 m are covered.
  // At a bearing of 150 sin halves it to 4 m, leaving 2. The window opens after day 100 and still
  // holds on day 200.
  const Case cases[] = {
      {45, 90, 100, 1 - 0.5 * 0.6},
      {45, 90, 101, 1 - 0.9 * 0.6},
      {45, 90, 200, 1 - 0.9 * 0.6},
      {45, 150, 201, 1 - 0.5 * 0.2},
      {45, 270, 1, 1 - 0.25 * 0.4},
      {45, 330, 150, 1 - 0.2},
      {10, 90, 1, 1 - 0.5},
      {80, 90, 1, 1},
      {10, 0, 1, 1},
      {-1, 90, 1, 0},
  };
  for (const double orientation : {0.0, 70.0, 180.0, 300.0, 360.0, -60.0}) {
    flume.model.grid.segment_orientation(2) = orientation * degree;
    for (const auto& [altitude, bearing, day, share] : cases) {
      flume.model.calendar.day_of_year = day;
      // Adding 360 first keeps fmod from returning a negative azimuth at -60.
      const double azimuth = std::fmod(orientation + bearing + 360, 360);
      EXPECT_NEAR(sunlit(flume, altitude, azimuth), share, 1e-8) << orientation << ' ' << bearing;
    }
  }

  flume.model.grid.segment_orientation(2) = 0;
  flume.model.surface.ELWS(2) = 6;
  EXPECT_EQ(sunlit(flume, 10, 270), 1) << "the trees are drowned";
}

TEST(Shading, BehindTheHorizonOnlyTheLightOfTheSkyIsLeft) {
  Flume flume(1, 1);
  auto& horizon = flume.model.heat.shade(2).topographic_shade_angle;
  horizon[0] = 40 * degree;
  horizon[4] = 10 * degree;
  horizon[5] = 30 * degree;
  horizon[17] = 20 * degree;
  // Angles stand 20 degrees apart and are interpolated. At 355 the last entry, at 340, runs on to
  // the first: 20 + 0.75 * 20 = 35.
  for (const auto& [azimuth, height] : {std::pair(10, 20), {80, 10}, {95, 25}, {355, 35}}) {
    EXPECT_NEAR(sunlit(flume, height - 0.01, azimuth), 0.1, 1e-15) << azimuth;
    EXPECT_EQ(sunlit(flume, height + 0.01, azimuth), 1) << azimuth;
  }
}

}  // namespace
}  // namespace pelmaridon
