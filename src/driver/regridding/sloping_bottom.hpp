#pragma once

// All segments of a waterbody share one surface layer, and along a river that layer can lie under
// the bed of a shallow segment. Such a segment stays active by borrowing layers of next to no width
// from under its bed, and gives them back as the surface layer rises. `at.KT` is the new one.

#include "model/loop_cursors.hpp"

namespace pelmaridon {

void lower_bottoms(Model& model, const LoopCursors& at);
void raise_bottoms(Model& model, const LoopCursors& at);

/// A river takes its dry segments back at the depth of its first active one: all of them, or up to
/// the last whose bed that water would not cover.
int first_covered_segment(const Model& model, const LoopCursors& at);

}  // namespace pelmaridon
