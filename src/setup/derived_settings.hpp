#pragma once

#include "model/model.hpp"

namespace pelmaridon {

/// Completes, once, a model that holds what the control and bathymetry files say: links its
/// topology, clears each switch that depends on another that is off, sets the switches that sum up
/// others, and spreads the waterbodies' values over their segments.
void derive_settings(Model& model);

}  // namespace pelmaridon
