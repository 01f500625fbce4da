#pragma once

#include "model/loop_cursors.hpp"

namespace pelmaridon {

/// Brings `RHO` and `TISS` up to date with `T2` and the solids, in the wet cells of a branch and of
/// its two boundary segments.
void refresh_density(Model& model, const LoopCursors& at);

/// The same for every branch.
void refresh_density(Model& model);

/// The density [kg/m3] that water of this temperature and these concentrations has in waterbody JW.
double inflow_density(const Model& model, int JW, double temperature,
                      const PerConstituent& concentration);

}  // namespace pelmaridon
