#pragma once

#include "kinetics/lasting_rates.hpp"

namespace pelmaridon {

/// At a kinetic update: keeps the temperature multipliers for the steps to come, and sets the mass
/// that each group moves at the rates of the step before.
void update_epiphyton_turnover(WaterColumn& column, Processes& processes, EpiphytonRates& rates);

/// Computes the rates of all groups for the light and the nutrients of this step.
void compute_epiphyton_rates(WaterColumn& column, const Processes& processes, LastingRates& lasting,
                             EpiphytonState& state);

/// Advances the algae that grow on the bed and the banks of a column by one step.
void epiphyton_kinetics(Model& model, WaterColumn& column, const Processes& processes,
                        LastingRates& lasting);

}  // namespace pelmaridon
