#pragma once

#include "kinetics/lasting_rates.hpp"

namespace pelmaridon {

/// Sets `processes.factors` and the decay rates of the CBOD groups for a column whose temperature
/// multipliers are known, and records the fluxes among them.
void compute_cell_factors(WaterColumn& column, Processes& processes, LastingRates& lasting);

}  // namespace pelmaridon
