#pragma once

#include "model/loop_cursors.hpp"
#include "model/tridiagonal.hpp"

namespace pelmaridon {

/// The k-epsilon closure "TKE1". Its bottom values come from the law of the wall, the flow carries
/// k and epsilon along, and `TKEBC` chooses what holds at the surface.
class WallLawClosure {
 public:
  explicit WallLawClosure(int layer_count) : rows_{layer_count}, at_rest_(layer_count) {}

  /// Advances k and epsilon of segment I by one step, and sets the viscosity and the diffusivity at
  /// its centre. The segments of a branch have to be taken in downstream order.
  void advance(Model& model, const LoopCursors& at, int I);

 private:
  TridiagonalSystem rows_;
  PerLayer at_rest_;
};

}  // namespace pelmaridon
