#pragma once

#include <optional>

#include "boundary/structures/end_levels.hpp"

namespace pelmaridon {

/// Advances the flow within a pipe over a step of DLT seconds, in as many sub-steps as its speed
/// asks for, and returns its mean [m3/s]; nothing when that would take over ten million of them.
std::optional<double> advance_pipe(Pipe& pipe, EndLevels levels, double DLT);

}  // namespace pelmaridon
