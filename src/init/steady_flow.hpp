#pragma once

#include "model/model.hpp"

namespace pelmaridon {

/// The flow `qssi` that leaves each active segment downstream if the present boundary flows were
/// to last [m3/s]. Branches hand on their flow in one pass, so those upstream should come first.
PerSegment steady_through_flow(const Model& model);

}  // namespace pelmaridon
