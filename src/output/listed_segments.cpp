/*
 * Looks up segments and layers in the model for the outputs, keeping no state, so each answer
 * follows the model as it stands at the call.
 */
#include "output/listed_segments.hpp"

#include <algorithm>
#include <string>

namespace pelmaridon {

const Branch& branch_around(const Model& model, int segment) {
  for (const Branch& branch : model.branches) {
    if (branch.all_segments_and_boundaries().contains(segment)) return branch;
  }
  // The function gives a reference, so it has no empty result to hand back for a segment without a
  // branch.
  throw RunError("Output segment " + std::to_string(segment) + " lies in no branch");
}

int reference_segment(const Model& model, int JW) {
  return model.branches(model.waterbodies(JW).waterbody_first_branch).branch_downstream_segment;
}

int deepest_bottom_layer(const Grid& grid, const std::vector<int>& segments) {
  int deepest = 0;
  for (const int I : segments) deepest = std::max(deepest, grid.segment_bottom_layer(I));
  return deepest;
}

}  // namespace pelmaridon
