#pragma once

#include <string_view>

#include "model/model.hpp"
#include "support/directory.hpp"
#include "support/own_files.hpp"

namespace pelmaridon {

/// Writes "HMErrordump.opt": the surface cells and the flows as an error left them. `SU` is the
/// velocity at the start of the last step, and empty if none was begun.
void write_error_dump(const Model& model, const PerCell& SU, const Directory& directory);

}  // namespace pelmaridon
