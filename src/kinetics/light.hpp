#pragma once

#include "kinetics/processes.hpp"

namespace pelmaridon {

/// In a layer that is optically thinner than this, the mean light is that at its top; the formulas
/// for the mean would lose more to rounding than they gain.
inline constexpr double negligible_optical_depth = 1.0e-8;

/// The sunlight just under the surface [W/m2].
double surface_light(const WaterColumn& column);

/// The extinction by the water and what floats in it, or the one read from a file [1/m].
ConstColumn open_water_extinction(WaterColumn& column, const Processes& processes);

/// The sunlight on its way down a column.
class LightField {
 public:
  /// Follows `EXT` through layers of the given thickness [m].
  LightField(WaterColumn& column, ConstColumn thickness);

  /// Steele's function averaged over each layer: the share of their fastest growth that algae reach
  /// when they grow best at `saturation` [W/m2]. It is 0 at night.
  void store_limitation(WaterColumn& column, double saturation, Column limitation) const;

 private:
  bool dark_;
  ConstColumn optical_depth_;
  Column at_top_;  ///< of each layer, and of the bed [W/m2]
};

}  // namespace pelmaridon
