#pragma once

#include "kinetics/lasting_rates.hpp"

namespace pelmaridon {

/// Computes how fast the algal groups of a column grow and die, from its cell factors and `EXT`.
void compute_algal_rates(WaterColumn& column, Processes& processes, LastingRates& lasting,
                         ProducerLimitations& limitations);

/// Computes how fast the zooplankton groups of a column feed and die.
void compute_zooplankton_rates(WaterColumn& column, Processes& processes);

}  // namespace pelmaridon
