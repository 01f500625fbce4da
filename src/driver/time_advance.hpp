#pragma once

#include "model/model.hpp"

namespace pelmaridon {

/// Closes an accepted step: the new time level becomes the old one, the sources are cleared, the
/// clock and the calendar move on, and the next step is proposed. `regridded` says that layers or
/// segments have changed in this step, so that more than the surface cells is new.
/// Between steps `start_concentration` holds the solution, and `solved_concentration` in the
/// active cells the start of the step before.
void advance_time_step(Model& model, bool regridded);

/// Copies the solution onto `solved_concentration` in the active cells, for a record that keeps
/// both fields as they are at the end of a step.
void copy_start_to_solution(Model& model);

}  // namespace pelmaridon
