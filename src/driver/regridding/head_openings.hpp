#pragma once

// The layers in which a head reaches a branch. They follow the segments on its two sides, and those
// change as segments fall dry.

#include "model/loop_cursors.hpp"

namespace pelmaridon {

/// Gives the dry segment that stands in for an upstream head its own bottom back, so that it can be
/// judged by its own depth.
void close_upstream_head(Model& model, const LoopCursors& at);

/// Opens the heads at both ends down to the shallower of the active segments that meet there.
void open_heads(Model& model, const LoopCursors& at);

/// The same for a downstream head alone.
void open_downstream_head(Model& model, const LoopCursors& at);

}  // namespace pelmaridon
