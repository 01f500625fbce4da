#pragma once

#include "kinetics/lasting_rates.hpp"

namespace pelmaridon {

/// Advances the organic sediment of a column, with its phosphorus, nitrogen and carbon, by one
/// step: it gains what settles now, slides downslope, and decays at the pace of the last update.
void sediment_kinetics(WaterColumn& column, const Processes& processes, const LastingRates& lasting,
                       SedimentCompartment& sediment);

}  // namespace pelmaridon
