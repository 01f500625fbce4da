#pragma once

// The water, heat and mass that have passed a head in this step are recorded by layer, and reach
// the other branch in the next. Whatever happens to the layers in between, the sums must last.

#include "model/model.hpp"

namespace pelmaridon {

/// Shares the records of the old surface layer by the areas of the two new faces at `face`.
void split_head_records(Model& model, BranchEnd& end, int KT, int face);

/// Adds those of the removed layer to the new surface layer KT.
void merge_head_records(Model& model, BranchEnd& end, int KT);

/// Adds all that lie under the end segment's `bottom` layer to that layer.
void lift_head_records(Model& model, BranchEnd& end, int bottom);

}  // namespace pelmaridon
