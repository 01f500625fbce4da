#pragma once

// The widths of the cells around a branch's own: above the grid, under the bed and beyond its ends.

#include <optional>

#include "model/loop_cursors.hpp"

namespace pelmaridon {

/// Repeats the width of layer 2 above it, and that of the bottom layer under the bed.
void extend_column_widths(CellGeometry& geometry, const Grid& grid, int I);

/// The lowest layers of the two boundary segments, where another waterbody's bed cuts them short.
struct JunctionBottoms {
  std::optional<int> upstream;
  std::optional<int> downstream;
};

/// Gives each boundary segment the widths of the segment that it stands for: the head segment of
/// the branch met there, or else the branch's own end. Those columns must have been extended.
JunctionBottoms fit_boundary_widths(Model& model, const LoopCursors& at);

}  // namespace pelmaridon
