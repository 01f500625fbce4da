#pragma once

// The epiphyton and the macrophytes of segment I when the surface layer has moved to KT, and the
// cells have their new geometry.

#include "model/loop_cursors.hpp"

namespace pelmaridon {

void split_epiphyton(Model& model, int KT, int I);
void merge_epiphyton(Model& model, int KT, int I);

void split_macrophytes(Model& model, const LoopCursors& at, int I);
void merge_macrophytes(Model& model, const LoopCursors& at, int I);

}  // namespace pelmaridon
