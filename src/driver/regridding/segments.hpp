#pragma once

// The upstream end of a branch as the water comes and goes. The heat and the mass of the segments
// that join or leave go into the first terms of the branch's budgets, which therefore stay closed.
// `at.CUS` is the first active segment before the change, and `first` the one after it.

#include "model/loop_cursors.hpp"

namespace pelmaridon {

/// The new segments start with the level and the water of `at.CUS`.
void add_segments(Model& model, const LoopCursors& at, int first);

void remove_segments(Model& model, const LoopCursors& at, int first);

}  // namespace pelmaridon
