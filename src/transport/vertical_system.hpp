#pragma once

#include "model/loop_cursors.hpp"

namespace pelmaridon {

/// Vertical diffusion and the implicit share of the vertical advection: one tridiagonal system for
/// each segment, which is the same for every quantity and so is factored once a step.
///
/// Row K says what becomes of a cell's `supply` [value x m3/s], the sum of its old content over
/// the time step, the explicit fluxes and the sources:
///
///     (volume / DLT + sinking(K) + rising(K-1)) x(K) = supply(K) + sinking(K-1) x(K-1)
///                                                                + rising(K) x(K+1)
///
/// It is solved from the top down and back, with nothing passing the surface or the bed:
///
///     y(K) = (supply(K) + sinking(K-1) y(K-1)) inverse_pivot(K)
///     x(K) = y(K) + share_of_lower(K) x(K+1)
///
/// In convection the exchange is millions of times the volume over the step, and the usual pivot, a
/// difference of such terms, would lose as much of the heat and mass to rounding. It is formed as a
/// sum instead:
///
///     capacity(K) = volume / DLT + share_of_lower(K-1) capacity(K-1)
///     pivot(K) = capacity(K) + sinking(K)
class VerticalSystem {
 public:
  explicit VerticalSystem(GridShape shape)
      : sinking_(shape), rising_(shape), inverse_pivot_(shape), volume_per_step_(shape) {}

  /// Forms and factors the systems of a branch.
  void factor(const Model& model, const LoopCursors& at);

  /// Turns the supplies of a branch's cells into their new values.
  void solve(const Grid& grid, const LoopCursors& at, PerCell& values) const;

  /// Carries the value of cell (K, I) into the cell below [m3/s].
  double sinking(int K, int I) const { return sinking_(K, I); }
  /// [s/m3]
  double inverse_pivot(int K, int I) const { return inverse_pivot_(K, I); }
  /// [-]
  double share_of_lower(int K, int I) const { return rising_(K, I) * inverse_pivot_(K, I); }

 private:
  void form_column(const Model& model, const LoopCursors& at, int I);

  PerCell sinking_;
  PerCell rising_;  ///< carries the value of the cell below into cell (K, I) [m3/s]
  PerCell inverse_pivot_;
  PerCell volume_per_step_;  ///< [m3/s]
};

}  // namespace pelmaridon
