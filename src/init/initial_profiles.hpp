#pragma once

#include "model/model.hpp"
#include "support/directory.hpp"

namespace pelmaridon {

/// Gives the active cells of a fresh run their temperature, constituents, epiphyton and organic
/// sediment: each a uniform value, a vertical profile or a profile for every segment.
void read_initial_profiles(Model& model, const Directory& directory);

}  // namespace pelmaridon
