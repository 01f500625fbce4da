#pragma once

// Into which layers the inflows go.

#include "model/loop_cursors.hpp"

namespace pelmaridon {

/// The layers that an inflow has found by its density.
struct DensityFill {
  Range layers;             ///< all that have a share
  int start_layer = 0;      ///< the highest that is at least as dense as the inflow, or the lowest
  bool overflowed = false;  ///< it did not fit between there and the surface
};

/// An inflow sinks to water of its own density and fills each layer with at most half that layer's
/// volume: upward to the surface, then downward to the bed. What is still left stays at the
/// surface. `volume` is what arrives in the step [m3]; `fraction` must be 0 in the wet layers.
DensityFill fill_by_density(Range wet_layers, ConstColumn density, ConstColumn cell_volume,
                            double inflow_density, double volume, Column fraction);

/// Sets the layers and the fractions of the inflow `QIN` at the upstream end of a branch.
void place_branch_inflow(Model& model, const LoopCursors& at);

/// Sets the layers and the fractions of a tributary of the branch `at`.
void place_tributary(const Model& model, const LoopCursors& at, Tributary& tributary);

}  // namespace pelmaridon
