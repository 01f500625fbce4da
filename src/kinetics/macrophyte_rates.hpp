#pragma once

#include "kinetics/lasting_rates.hpp"

namespace pelmaridon {

/// Adds the shade of the plants to the `extinction` of the open water, and finds the light in every
/// plant column.
void add_macrophyte_shade(WaterColumn& column, const Processes& processes, Column extinction,
                          MacrophyteRates& rates);

/// Computes how fast each group grows in that light, respires and dies.
void compute_macrophyte_rates(WaterColumn& column, Processes& processes, MacrophyteRates& rates,
                              MacrophyteLimitations& limitations);

}  // namespace pelmaridon
