#pragma once

// The water levels that drive the structures. An end whose segment has fallen dry reaches the
// branch's first active one, from which its water is drawn too.

#include "model/model.hpp"

namespace pelmaridon {

/// Elevations [m].
struct EndLevels {
  double upstream = 0;
  double downstream = 0;
};

/// The levels at the two ends of a spillway, gate or pipe. At the end of a branch they are carried
/// along the surface's slope from the centre of the segment to its face.
EndLevels end_levels(const Model& model, const HydraulicStructure& structure,
                     double tailwater_outside);

/// The level [m] that switches a pump; for one in line it is carried down the branch's slope.
double pump_control_level(const Model& model, const Pump& pump);

}  // namespace pelmaridon
