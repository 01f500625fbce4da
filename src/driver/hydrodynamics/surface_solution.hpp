#pragma once

#include "model/loop_cursors.hpp"
#include "model/tridiagonal.hpp"

namespace pelmaridon {

/// The water level of a branch from continuity, integrated over each column. Only the slope of the
/// surface is taken at the new time level, so surface waves do not limit the step.
class SurfaceSolution {
 public:
  explicit SurfaceSolution(GridShape shape);

  /// Sums the explicit terms over the columns, before any branch has moved on.
  void integrate_columns(const Model& model, const LoopCursors& at);

  /// Leaves the new `Z` in the branch and its boundary segments, as if all sides were vertical. A
  /// branch tied to another sees that one's new level if it came earlier, and its old one if not.
  void solve_water_surface(Model& model, const LoopCursors& at);

 private:
  void integrate_face(const Model& model, const LoopCursors& at, int I);
  void assemble(const Model& model, const LoopCursors& at);

  PerCell area_over_density_;             ///< [m5/kg]
  PerSegment integrated_face_density_;    ///< its sum over both sides of a face [m5/kg]
  PerSegment integrated_momentum_terms_;  ///< [m3/s2]
  PerSegment net_outflow_;                ///< of a column at the old velocities [m3/s]
  TridiagonalSystem system_;
};

}  // namespace pelmaridon
