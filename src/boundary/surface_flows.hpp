#pragma once

#include "model/loop_cursors.hpp"

namespace pelmaridon {

/// Adds the flows that are spread over a branch's surface cells to `cell_flow_source_sink`:
/// evaporation, precipitation and the distributed tributary, each where it is switched on.
void add_surface_flows(Model& model, const LoopCursors& at);

}  // namespace pelmaridon
