#pragma once

#include "support/directory.hpp"
#include "withdrawal/selective/controls.hpp"

namespace pelmaridon {

/// Reads and checks "hm_selective.npt", and opens the files of the dynamic targets.
SelectiveControls read_selective_file(const Model& model, const Directory& directory,
                                      Warnings& warnings);

}  // namespace pelmaridon
