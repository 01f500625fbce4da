#pragma once

#include "kinetics/lasting_rates.hpp"

namespace pelmaridon {

/// Zeroes the variables that a dry cell shows as 0. In the others it keeps its last values.
void clear_derived_totals(PerCellAndGroup& derived_constituents);

/// Fills the derived variables of a column, all but `TISS` and the carbonate system, from the
/// concentrations at the start of the step and the rates of the last update.
void derive_constituents(WaterColumn& column, const Processes& processes,
                         const LastingRates& lasting, PerCellAndGroup& derived_constituents);

}  // namespace pelmaridon
