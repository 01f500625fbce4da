#pragma once

#include "kinetics/lasting_rates.hpp"

namespace pelmaridon {

/// Advances all groups of rooted plants in segment I by one step. Where a stand is dense and the
/// layer above is not, its new growth goes into that layer.
void macrophyte_kinetics(Model& model, const LoopCursors& at, int I, const Processes& processes,
                         MacrophyteRates& rates);

}  // namespace pelmaridon
