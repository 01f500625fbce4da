#pragma once

#include "model/model.hpp"
#include "setup/card_reader.hpp"
#include "support/directory.hpp"

namespace pelmaridon {

/// The ranges of the numeric fields of "hm_aerate.npt".
FieldTable aeration_file_ranges();

/// Reads and checks "hm_aerate.npt", and starts every aerator at rest. It needs only the set-up
/// input, and comes before a restart file is read.
void init_aeration(Model& model, const Directory& directory);

/// Switches the aerators by the oxygen at their probes, adds what they inject to
/// `external_source_sink`, and sets the mixing factors of the next step.
void aeration_source(Model& model);

/// In the cell that switches the aerator [g/m3].
double probe_oxygen(const Model& model, const Aerator& aerator);

}  // namespace pelmaridon
