/*
 * Recomputes the 1 and 0 masks of each branch, but only when the grid's revision differs from the
 * last one seen.
 */
#include "transport/cell_masks.hpp"

#include "model/loop_cursors.hpp"

namespace pelmaridon {

bool CellMasks::refresh(const Model& model) {
  const Grid& grid = model.grid;
  if (revision_ == grid.revision) return false;
  revision_ = grid.revision;

  for (const LoopCursors at : each_branch(model)) {
    for (const int I : at.segments_and_boundaries()) {
      // Dry layers are visited too, so a cell that has dried out returns to 0.
      for (const int K : one_to(grid.shape.layers)) {
        wet_(K, I) = grid.wet_layers(at.KT, I).contains(K) ? 1 : 0;
        unblocked_(K, I) = grid.blocked_cell(K, I) ? 0 : 1;
      }
    }
  }
  return true;
}

}  // namespace pelmaridon
