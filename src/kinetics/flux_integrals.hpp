#pragma once

#include "model/loop_cursors.hpp"

namespace pelmaridon {

/// Gives storage to the planes of the fluxes, and of their integrals, that some output reads.
/// A plane that has storage keeps its values.
void make_room_for_fluxes(Model& model);

/// Adds the mass that each selected flux moves in this step to its integral.
void accumulate_kinetic_fluxes(Model& model, const LoopCursors& at);

}  // namespace pelmaridon
