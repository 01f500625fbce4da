#pragma once

#include "model/loop_cursors.hpp"
#include "transport/heat/sun.hpp"

namespace pelmaridon {

/// The share of the sunlight that the terrain and the trees let through to segment I [-].
double sunlit_share(const Model& model, const SunPosition& sun, int KT, int I);

/// Sets `SHADE` of segment I from the sun's present position.
void shading(Model& model, const LoopCursors& at, int I);

}  // namespace pelmaridon
