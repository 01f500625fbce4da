#pragma once

// An outlet in stratified water draws from a band about its centre line, which thickens with the
// flow and thins with the stratification.

#include <algorithm>

#include "model/fields.hpp"

namespace pelmaridon {

/// The water in front of an outlet.
struct OutletColumn {
  Range wet_layers;
  ConstColumn layer_top_elevation;  ///< at the centre of the segment [m]
  ConstColumn density;              ///< [kg/m3]
  ConstColumn face_area;            ///< [m2]
  double drop = 0;                  ///< of the layers from there to the outlet [m]
  double surface_elevation = 0;     ///< at the outlet [m]
  double bed_elevation = 0;         ///< an outlet no higher counts as one in the bottom layer [m]

  /// The top of a layer at the outlet [m].
  double top_of(int K) const { return layer_top_elevation(K) - drop; }

  /// The wet layer at that elevation, or the nearest one.
  int layer_holding(double elevation) const {
    int K = wet_layers.first;
    while (K < wet_layers.last && top_of(K + 1) >= elevation) ++K;
    return K;
  }
};

/// An outlet as the water sees it.
struct Sink {
  double flow = 0;       ///< [m3/s]
  double elevation = 0;  ///< of the centre line [m]
  int top_layer = 0;     ///< the zone reaches no higher
  int bottom_layer = 0;  ///< and no lower
  bool point = true;     ///< otherwise a line across the dam
  double width = 0;      ///< of that line [m]
};

/// The layers that feed an outlet, and their shares of its flow. It looks into the column's arrays,
/// and holds while they keep their values.
class WithdrawalZone {
 public:
  /// Finds the zone. It is never empty: where the layer limits leave nothing to draw from, it is
  /// the wet layer nearest to the outlet and its limits.
  WithdrawalZone(const OutletColumn& column, const Sink& sink);

  Range layers() const { return layers_; }

  /// The share of the flow that a layer of the zone gives; together they make 1.
  double share(int K) const { return layers_.size() == 1 ? 1.0 : weight(K) / total_weight_; }

 private:
  /// The velocity falls off as a parabola in density, to 0 at the edges of the zone.
  double weight(int K) const {
    const double edge = K <= outlet_layer_ ? top_density_difference_ : bottom_density_difference_;
    const double offset = (density_(K) - density_(outlet_layer_)) / edge;
    return std::max(1.0 - offset * offset, 0.0) * face_area_(K);
  }

  ConstColumn density_;
  ConstColumn face_area_;
  Range layers_;
  int outlet_layer_ = 0;
  double top_density_difference_ = 0;     ///< from the outlet to the upper edge [kg/m3]
  double bottom_density_difference_ = 0;  ///< and to the lower edge [kg/m3]
  double total_weight_ = 0;               ///< [m2]
};

}  // namespace pelmaridon
