#pragma once

#include "setup/card_reader.hpp"
#include "support/directory.hpp"
#include "withdrawal/selective/controls.hpp"

namespace pelmaridon {

/// The ranges of the numeric fields of "hm_selective.npt".
FieldTable selective_file_ranges();

/// Reads and checks "hm_selective.npt", and opens the files of the dynamic targets.
SelectiveControls read_selective_file(const Model& model, const Directory& directory,
                                      Warnings& warnings);

}  // namespace pelmaridon
