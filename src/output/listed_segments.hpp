#pragma once

// Where the segments lie that the outputs print. Reading the control files has made sure that
// every listed one belongs to a branch, be it only as its boundary segment.

#include <vector>

#include "model/model.hpp"

namespace pelmaridon {

/// The first branch that has `segment` among its own or its two boundary segments.
[[nodiscard]] const Branch& branch_around(const Model& model, int segment);

/// The last segment of the waterbody's first branch, whose depths and weather stand for all.
[[nodiscard]] int reference_segment(const Model& model, int JW);

/// The deepest bottom layer of the segments now; 0 when there are none.
[[nodiscard]] int deepest_bottom_layer(const Grid& grid, const std::vector<int>& segments);

}  // namespace pelmaridon
