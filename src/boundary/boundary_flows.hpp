#pragma once

#include "boundary/junctions/junction_mapping.hpp"
#include "model/model.hpp"

namespace pelmaridon {

/// Room for the water on its way from the outlets to where it arrives.
struct BoundaryFlows {
  /// Gives every in-line structure an outlet slot at the end of its branch, with a warning where it
  /// is not placed there. The pipes start from whatever state the model holds.
  explicit BoundaryFlows(Model& model);

  Stream parcel;  ///< the release in hand
};

/// Turns the boundary inputs and the water levels into this attempt's flows: through outlets,
/// spillways, pumps, pipes and gates, by evaporation and rain, from tributaries, into withdrawals
/// and across internal heads. Refreshes the density, and builds `cell_flow_source_sink`, `QOUT` and
/// the joined inflows from zero.
void compute_boundary_flows(Model& model, BoundaryFlows& flows, JunctionMapping& junctions);

}  // namespace pelmaridon
