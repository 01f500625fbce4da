#pragma once

#include <vector>

#include "model/loop_cursors.hpp"
#include "transport/mixing/k_epsilon_closure.hpp"
#include "transport/mixing/wall_law_closure.hpp"

namespace pelmaridon {

/// What the mixing keeps between steps. All of it can be derived from the model.
class VerticalMixing {
 public:
  /// Replaces an unknown surface treatment `TKEBC` by 3, with a warning.
  explicit VerticalMixing(Model& model);

 private:
  friend void compute_vertical_mixing_coefficients(Model& model, const LoopCursors& at,
                                                   VerticalMixing& mixing);

  /// The interfaces above, between and under a run of blocked cells.
  struct Barrier {
    int waterbody = 0;
    int segment = 0;
    Range interfaces;
  };

  void advance_closure(Model& model, const LoopCursors& at);
  void clear_viscosity_at_barriers(Model& model) const;

  KEpsilonClosure k_epsilon_;
  WallLawClosure wall_law_;
  PerCell vertical_eddy_diffusivity_;  ///< by the algebraic formulas, at the right face [m2/s]
  std::vector<Barrier> barriers_;
};

/// Sets, for one branch and one step, the eddy viscosity at the faces and the diffusivity of heat
/// and constituents in the segments. Needs the boundary cells and the wind stress of the step.
void compute_vertical_mixing_coefficients(Model& model, const LoopCursors& at,
                                          VerticalMixing& mixing);

}  // namespace pelmaridon
