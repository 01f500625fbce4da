#pragma once

#include "model/model.hpp"

namespace pelmaridon {

/// Builds all geometry that depends on the water level, from the bathymetry and `ELWS`; on a
/// restart, from the restored surface layers, `Z` and `KTI`. It can be run again for new levels.
void init_grid_geometry(Model& model);

}  // namespace pelmaridon
