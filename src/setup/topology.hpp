#pragma once

// Where a segment lies. These hold as soon as the branch and waterbody cards have been read.

#include "model/model.hpp"

namespace pelmaridon {

/// The segments of a waterbody, with the boundary segments of all its branches.
Range waterbody_segments(const Model& model, const Waterbody& waterbody);

/// The waterbody that has `segment` among those; 0 when there is none.
int waterbody_of_segment(const Model& model, int segment);

/// Finds the kind of every branch end, and the branch and waterbody of all that stands in a
/// segment: heads, tributaries, withdrawals and the ends of structures.
void link_topology(Model& model);

}  // namespace pelmaridon
