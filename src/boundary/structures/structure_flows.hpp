#pragma once

#include "model/model.hpp"

namespace pelmaridon {

/// Gives every in-line structure an outlet slot at the end of its branch. One that stands elsewhere
/// is warned of, and so is one at a head boundary, which becomes a lateral structure.
void add_outlet_slots(Model& model);

/// Finds the flows of the spillways, pumps, pipes and gates, in this order, and rebuilds the
/// outlets, withdrawals and tributaries that carry them. `parcel` is room to work in.
void compute_structure_flows(Model& model, Stream& parcel);

}  // namespace pelmaridon
