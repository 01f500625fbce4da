#pragma once

#include "model/loop_cursors.hpp"

namespace pelmaridon {

/// The friction of bed and banks on the flow through each face, by Chezy's or Manning's law.
class WallFriction {
 public:
  explicit WallFriction(GridShape shape) : hydraulic_radius_(shape), resistance_(shape) {}

  /// Measures the faces under the surface cells, which change only with the grid.
  void survey(const Model& model, const LoopCursors& at);

  /// Sets `bottom_shear_stress` of the right face of segment I to the friction alone, and
  /// `friction_damping` to the rate at which it slows the flow.
  void compute(Model& model, const LoopCursors& at, int I);

 private:
  void set_face(int K, int I, double radius, double perimeter, bool manning);

  PerCell hydraulic_radius_;  ///< [m]
  PerCell resistance_;  ///< the wetted perimeter; for Manning's law, over the radius' cube root
};

}  // namespace pelmaridon
