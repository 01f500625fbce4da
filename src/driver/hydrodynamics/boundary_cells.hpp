#pragma once

#include "boundary/junctions/junction_mapping.hpp"
#include "model/loop_cursors.hpp"

namespace pelmaridon {

/// Fills the boundary segments of a branch, which transport and pressure then read like any
/// neighbour, and settles the branch's inflow `QIN`, `TIN` and `CIN`.
void prepare_branch_boundaries(Model& model, const LoopCursors& at, JunctionMapping& junctions);

}  // namespace pelmaridon
