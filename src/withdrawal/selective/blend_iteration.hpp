#pragma once

#include "withdrawal/selective/blend.hpp"

namespace pelmaridon {

/// Finds the shares of two sets, neither empty, with which the whole release comes closest to the
/// group's target temperature. It leaves trial values in the flows of the outlets.
void iterate_blend_fractions(Model& model, const BlendingGroup& group, double tolerance,
                             Blend& blend);

}  // namespace pelmaridon
