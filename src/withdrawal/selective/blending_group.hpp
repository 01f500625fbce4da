#pragma once

#include "withdrawal/selective/blend.hpp"

namespace pelmaridon {

/// Sets the elevations and the blend fractions of the outlets of an active group: which of them can
/// be used, which are blended and within what bounds, and what share each gets. It leaves trial
/// values in their flows. `RHO` must be fresh.
void update_blending_group(Model& model, const BlendingGroup& group, double tolerance,
                           Blend& blend);

/// Shares the sum of the group's input flows out by the fractions of the last update.
void apply_blending_fractions(Model& model, const BlendingGroup& group);

/// The sum of the input flows of a group's outlets [m3/s].
double total_input_flow(Model& model, const BlendingGroup& group);

/// Whether an update has given the group's outlets anything to release.
bool has_blend_fractions(Model& model, const BlendingGroup& group);

}  // namespace pelmaridon
