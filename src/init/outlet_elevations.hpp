#pragma once

#include "model/model.hpp"

namespace pelmaridon {

/// Warns of every outlet, withdrawal and structure whose elevation lies above the top of the grid
/// or below the bed of its segment, where no water can ever reach it: most often a value left
/// blank, which reads as 0 m. Needs the layer elevations and bottom layers of the grid.
void warn_of_unreachable_elevations(Model& model);

}  // namespace pelmaridon
