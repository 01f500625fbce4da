#pragma once

// The layers in which a head reaches a branch. They follow the segments on its two sides, and those
// change as segments fall dry.

#include "model/loop_cursors.hpp"

namespace pelmaridon {

/// Gives the dry segment that stands in for an upstream head its own bottom back, so that it can be
/// judged by its own depth.
void close_upstream_head(Model& model, const LoopCursors& at);

/// After a change of layers: moves the heads to the segments that are now active, and opens each
/// down to the shallower of the two that meet there.
void open_heads(Model& model);

/// The same at the start of a run, for the heads that do not stand as the grid was laid out.
void open_displaced_heads(Model& model);

}  // namespace pelmaridon
