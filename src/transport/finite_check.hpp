#pragma once

// The vertical solution hands an infinity or a NaN down a column and back up again, so it is enough
// to look at the surface cells.

#include "model/loop_cursors.hpp"

namespace pelmaridon {

/// Throws a RunError that names the day and the cell when a new temperature is not finite.
void require_finite_temperature(const Model& model, const LoopCursors& at);

/// The same for the new concentrations; the error also names the constituent.
void require_finite_concentrations(const Model& model, const LoopCursors& at);

}  // namespace pelmaridon
