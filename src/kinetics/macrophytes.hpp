#pragma once

// Rooted plants. A plant column stands on the bed of layer J and reaches up through the layers
// K <= J; the surface cell also holds the columns that stand in the layers above `KT`.

#include "kinetics/lasting_rates.hpp"

namespace pelmaridon {

/// Adds the shade of the plants to the `extinction` of the open water, and finds the light in every
/// plant column.
void add_macrophyte_shade(WaterColumn& column, const Processes& processes, Column extinction,
                          MacrophyteRates& rates);

/// Computes how fast each group grows in that light, respires and dies.
void compute_macrophyte_rates(WaterColumn& column, Processes& processes, MacrophyteRates& rates,
                              MacrophyteLimitations& limitations);

/// Sums the concentrations of all groups in each part of each plant column.
void derive_macrophyte_column_level(const WaterColumn& column, const Processes& processes,
                                    MacrophyteState& state);

/// Advances all groups by one step. Where a stand is dense and the layer above is not, its new
/// growth goes into that layer.
void macrophyte_kinetics(const WaterColumn& column, const Processes& processes,
                         MacrophyteRates& rates, MacrophyteState& state);

}  // namespace pelmaridon
