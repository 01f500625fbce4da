#pragma once

// The segments that the control files list for the outputs, and where they lie.

#include <string_view>
#include <vector>

#include "model/model.hpp"

namespace pelmaridon {

/// From the first segment of the waterbody's first branch to the last of its last.
[[nodiscard]] Range waterbody_segments(const Model& model, int JW);

/// The same with the boundary segment at each end.
[[nodiscard]] Range waterbody_segments_and_boundaries(const Model& model, int JW);

/// The last segment of the waterbody's first branch, whose depths and weather stand for all.
[[nodiscard]] int reference_segment(const Model& model, int JW);

/// The first waterbody that has `segment` in the given sense; 0 when there is none.
[[nodiscard]] int waterbody_of_segment(const Model& model, int segment,
                                       Range (*segments_of)(const Model&, int JW));

/// The first branch that has `segment` among its own or its two boundary segments; 0 for none.
[[nodiscard]] int branch_around(const Model& model, int segment);

/// The deepest bottom layer of the segments now; 0 when there are none.
[[nodiscard]] int deepest_bottom_layer(const Grid& grid, const std::vector<int>& segments);

/// The place of an entry of a list in a control file.
[[nodiscard]] Place list_entry(std::string_view field, double value,
                               std::string_view file = "hm_con.npt");

/// Throws InputError unless every listed segment is one of the grid.
void require_grid_segments(const Model& model, const std::vector<int>& segments,
                           std::string_view field);

}  // namespace pelmaridon
