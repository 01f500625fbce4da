#pragma once

#include "model/model.hpp"

namespace pelmaridon {

/// Turns the levels `ELWS` of a waterbody into its surface layer, `Z` and `KTI`. The surface layer
/// is the highest that is full in every segment, and never higher than it was. A level that is not
/// above the bottom of the grid is moved to the top of layer 2. Levels above the top of the grid,
/// or below the bed of every segment of their branch, are warned of at their place in the
/// bathymetry file.
void place_surface(Model& model, int JW);

}  // namespace pelmaridon
