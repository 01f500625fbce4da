#pragma once

#include "model/loop_cursors.hpp"

namespace pelmaridon {

/// Sets the shear and the eddy viscosity at the right face of segment I by the waterbody's
/// algebraic formula, damped by the stratification. `diffusivity` gets the eddy diffusivity of the
/// same interfaces, and 0 under them [m2/s].
void algebraic_mixing(Model& model, const LoopCursors& at, int I, Column diffusivity);

}  // namespace pelmaridon
