#pragma once

#include "boundary/junctions/junction_mapping.hpp"
#include "model/loop_cursors.hpp"
#include "model/tridiagonal.hpp"

namespace pelmaridon {

/// The velocities under the new surface.
class VelocitySolution {
 public:
  explicit VelocitySolution(const Grid& grid);

  /// `U` from the momentum balance of each cell, shifted so that every face carries the flow that
  /// continuity asks of it; the flows through the heads; and `W` from the continuity of each cell.
  void compute_branch_velocities(Model& model, const LoopCursors& at, JunctionMapping& junctions);

 private:
  void advance_interior_faces(Model& model, const LoopCursors& at) const;
  void apply_implicit_viscosity(Model& model, const LoopCursors& at);
  void correct_face(Model& model, int KT, int I) const;
  void correct_flows_by_continuity(Model& model, const LoopCursors& at) const;

  PerCell open_;          ///< 0 at a blocked face, 1 elsewhere
  PerLayer conductance_;  ///< of the interfaces of one face, for momentum [m2/s]
  ColumnSystems systems_;
};

}  // namespace pelmaridon
