#pragma once

#include "model/model.hpp"

namespace pelmaridon {

/// Derives the mass and the concentration of an epiphyton group in segment I from its biomass per
/// area. It covers the strip of bed that a layer exposes, and both its banks.
void weigh_epiphyton(Model& model, int KT, int I, int group);

}  // namespace pelmaridon
