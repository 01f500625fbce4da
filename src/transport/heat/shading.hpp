#pragma once

#include "model/loop_cursors.hpp"

namespace pelmaridon {

/// Sets `SHADE` of segment I from the sun's present position, the terrain and the trees.
void shading(Model& model, const LoopCursors& at, int I);

}  // namespace pelmaridon
