#include "model/plant_drag.hpp"

#include <cmath>

namespace pelmaridon {

double macrophyte_manning(const Model& model, double hydraulic_radius, double n, int KT, int K,
                          int I) {
  const MacrophyteState& plants = model.macrophytes;
  const double drag_area =
      K == KT ? plants.macrophyte_surface_drag_area(I) : plants.macrophyte_drag_area(K, I);
  const double volume = model.geometry.cell_area_2(K, I) * model.grid.segment_length(I);
  if (drag_area <= 0 || volume <= 0) return n;

  // The friction slopes of the bed, n^2 U^2 / R^(4/3), and of the stems add up.
  const double radius_to_four_thirds = hydraulic_radius * std::cbrt(hydraulic_radius);
  return std::sqrt(n * n +
                   drag_area * radius_to_four_thirds / (2.0 * gravity_acceleration * volume));
}

}  // namespace pelmaridon
