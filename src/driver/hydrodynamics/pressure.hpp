#pragma once

#include "model/loop_cursors.hpp"

namespace pelmaridon {

/// The baroclinic force at the start of the step, under a surface that is level with the top of
/// layer KT. The slope of the real surface enters the solution for the water level implicitly.
/// `hydrostatic_pressure` [Pa], at the bottom of each cell, is scratch.
void compute_horizontal_density_gradient(Model& model, const LoopCursors& at,
                                         PerCell& hydrostatic_pressure);

/// The whole pressure force under the new surface.
void compute_horizontal_pressure_gradient(Model& model, const LoopCursors& at,
                                          PerCell& hydrostatic_pressure);

}  // namespace pelmaridon
