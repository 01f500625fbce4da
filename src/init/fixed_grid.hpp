#pragma once

#include "model/model.hpp"

namespace pelmaridon {

/// Derives what does not depend on the water level: the spacing of the segments, the wind's fetch,
/// the elevation of the layers, and the extremes of the cell sizes.
void init_fixed_grid(Model& model);

}  // namespace pelmaridon
