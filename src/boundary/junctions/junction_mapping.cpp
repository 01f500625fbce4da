#include "boundary/junctions/junction_mapping.hpp"

namespace pelmaridon {

JunctionMapping::JunctionMapping(const Model& model)
    : heads_of_branch_(model.branches.size()), ends_meeting_branch_(model.branches.size()) {
  // Every slice ends at the bottom of a layer of one stack or the other.
  const std::size_t most_slices = 2 * static_cast<std::size_t>(model.dimensions.layer_count);
  slices_.reserve(most_slices);

  for (const int JB : model.branches.numbers()) {
    for (const Side side : {Side::upstream, Side::downstream}) {
      const Junction junction(model, JB, side);
      if (!junction.end().internal_head || junction.end_to_end()) continue;
      InternalHead& head = heads_of_branch_(JB).emplace_back();
      head.side = side;
      head.crossings.reserve(most_slices);
      ends_meeting_branch_(junction.end().head_branch).emplace_back(JB, side);
    }
  }
}

}  // namespace pelmaridon
