#pragma once

#include "model/model.hpp"
#include "support/directory.hpp"

namespace pelmaridon {

/// Turns the set-up input into the state from which the first step starts: the clock, the geometry,
/// the initial profiles, and the budgets and mixing that follow from them.
///
/// On a restart the model already holds what the restart file restores; that is kept, and the rest
/// is derived from it. Plants count as restored when `macrophytes` has storage.
void init_model_state(Model& model, const Directory& directory);

}  // namespace pelmaridon
