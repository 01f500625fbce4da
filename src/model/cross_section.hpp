#pragma once

// The cross-section of a segment whose layers have sloping sides. Within a layer the width runs
// straight from the bottom to the middle, and straight again from the middle to the top.

#include "model/model.hpp"

namespace pelmaridon {

struct AreaAndWidth {
  double area = 0;   ///< [m2]
  double width = 0;  ///< [m]
};

/// The area of segment I between two elevations, and the width at the upper one. There is no area
/// under the bed, and layer 1 keeps its own width however high the water stands.
AreaAndWidth area_between_elevations(const Model& model, int JW, int I, double upper, double lower);

/// Corrects a surface that moved from depression `SZ` to `Z` as if between vertical walls `width`
/// apart, so that it gains or loses the same area between sides that widen by `side_slope` [m/m].
/// Sides that close before they hold that area leave it as it is.
double depression_between_sloping_sides(double SZ, double Z, double width, double side_slope);

/// Applies that correction to `Z`(I), with the lower half of the surface layer, and finds `KTI`(I).
void surface_elevation_from_quadratic(Model& model, int JW, int I);

}  // namespace pelmaridon
