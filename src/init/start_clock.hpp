#pragma once

#include "model/model.hpp"

namespace pelmaridon {

/// Sets the clock, the first time step, the calendar and the output schedules to the start day. On
/// a restart it derives what the restart file lacks from the restored day and step count.
void start_clock(Model& model);

}  // namespace pelmaridon
