#pragma once

#include "driver/hydrodynamics/wall_friction.hpp"
#include "model/loop_cursors.hpp"

namespace pelmaridon {

/// The explicit terms of a branch's momentum balance, from the state at the start of the step:
/// shear and friction, advection, diffusion and gravity along the slope.
void compute_momentum_terms(Model& model, const LoopCursors& at, WallFriction& friction);

/// Zeroes every term, so that none stays behind in a cell that has fallen dry or been closed.
void clear_momentum_terms(HydrodynamicVariables& hydro);

}  // namespace pelmaridon
