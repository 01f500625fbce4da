#pragma once

#include "kinetics/lasting_rates.hpp"

namespace pelmaridon {

/// Fills the derived variables of a column, all but `TISS` and the carbonate system, from the
/// concentrations at the start of the step and the rates of the last update.
void derive_constituents(WaterColumn& column, const Processes& processes,
                         const LastingRates& lasting, PerCellAndGroup& derived_constituents);

}  // namespace pelmaridon
