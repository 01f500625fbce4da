#pragma once

// What the water that enters and leaves a branch brings and takes.

#include "model/loop_cursors.hpp"

namespace pelmaridon {

/// Adds the step's flows to the branch's volume budget.
void book_flow_volumes(Model& model, const LoopCursors& at);

/// Adds their heat to `cell_heat_source_sink` and to the branch's energy budget, and sets
/// `heat_flux` of its heads.
void add_flow_heat(Model& model, const LoopCursors& at);

/// Adds their loads to `external_source_sink`, and sets `mass_flux` of the branch's heads.
void add_flow_loads(Model& model, const LoopCursors& at);

}  // namespace pelmaridon
