#pragma once

#include "withdrawal/selective/controls.hpp"

namespace pelmaridon {

/// Moves the outlet of an active tower to a lower port when the monitored water is warmer than the
/// target, or to a higher one when it is colder. `RHO` must be fresh.
void decide_tower_port(Model& model, const Tower& tower);

}  // namespace pelmaridon
