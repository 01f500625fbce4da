#include "transport/heat/shading.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace pelmaridon {
namespace {

/// The azimuths at which the horizon is given, 20 degrees apart [rad].
constexpr std::array<double, shade_sector_count> shade_direction_angles{
    0,       0.34907, 0.69813, 1.0472,  1.39626, 1.74533, 2.0944,  2.44346, 2.79253,
    3.14159, 3.49066, 3.83972, 4.18879, 4.53786, 4.88692, 5.23599, 5.58505, 5.93412};
constexpr double sector_width = 0.34906584444444444;  ///< [rad]

/// With the sun behind the terrain, the rest still comes from the sky [-].
constexpr double terrain_shade = 0.9;

/// The height of the horizon in a direction [rad].
double terrain_angle(const SegmentShade& shade, double azimuth) {
  const auto next =
      std::ranges::lower_bound(shade_direction_angles, azimuth) - shade_direction_angles.begin();
  if (next == 0) return 0;
  const double from = shade.topographic_shade_angle[next - 1];
  const double to = shade.topographic_shade_angle[next % shade_sector_count];
  return from + (to - from) / sector_width * (azimuth - shade_direction_angles[next - 1]);
}

/// The trees along one bank.
struct Bank {
  double tree_top_elevation;  ///< [m]
  double distance;            ///< from the centre line [m]
  double density;             ///< [-]
};

/// The sun stands over the left bank in the half turn that follows the segment's orientation.
Bank bank_towards_sun(const SegmentShade& shade, double bearing, int day_of_year) {
  const bool in_window =
      shade.density_window_start_day < day_of_year && day_of_year <= shade.density_window_end_day;
  if (std::sin(bearing) > 0) {
    return {shade.left_bank_tree_top_elevation, shade.left_bank_distance,
            in_window ? shade.left_bank_density_window : shade.left_bank_density};
  }
  return {shade.right_bank_tree_top_elevation, shade.right_bank_distance,
          in_window ? shade.right_bank_density_window : shade.right_bank_density};
}

/// The share of the sunlight that the trees take from the surface [-].
double vegetation_shade(const Model& model, const SunPosition& sun, int KT, int I) {
  const double orientation = model.grid.segment_orientation(I);
  const bool along_segment = sun.azimuth == orientation || sun.azimuth == orientation + pi ||
                             orientation == sun.azimuth + pi;
  if (along_segment) return 0;

  const double bearing = sun.azimuth - orientation;
  const Bank bank = bank_towards_sun(model.heat.shade(I), bearing, model.calendar.day_of_year);
  const double height = bank.tree_top_elevation - model.surface.ELWS(I);
  if (height <= 0) return 0;

  const double width = model.geometry.cell_width(KT, I);
  const double dry_ground = std::max(0.0, bank.distance - width / 2);
  const double shadow = height * std::abs(std::sin(bearing)) / std::tan(sun.altitude_angle());
  return shadow > dry_ground ? bank.density * std::min(shadow - dry_ground, width) / width : 0;
}

}  // namespace

double sunlit_share(const Model& model, const SunPosition& sun, int KT, int I) {
  if (sun.night()) return 0;
  const bool behind_terrain =
      sun.altitude_angle() <= terrain_angle(model.heat.shade(I), sun.azimuth);
  return std::max(0.0, 1 - (behind_terrain ? terrain_shade : vegetation_shade(model, sun, KT, I)));
}

void shading(Model& model, const LoopCursors& at, int I) {
  const SunPosition sun = sun_position(model.waterbodies(at.JW).heat, model.time.JDAY);
  model.heat.SHADE(I) = sunlit_share(model, sun, at.KT, I);
}

}  // namespace pelmaridon
