#pragma once

#include "model/model.hpp"

namespace pelmaridon {

/// Closes an accepted step: the new time level becomes the old one, the sources are cleared, the
/// clock and the calendar move on, and the next step is proposed. `regridded` says that layers or
/// segments have changed in this step, so that more than the surface cells is new.
void advance_time_step(Model& model, bool regridded);

}  // namespace pelmaridon
