/*
 * Gives each active constituent a lane and sizes the storage for them.
 */
#include "model/constituent_field.hpp"

namespace pelmaridon {

ConstituentField::ConstituentField(GridShape shape, int constituent_count,
                                   const std::vector<int>& active)
    : position_(constituent_count) {
  int count = 0;
  for (const int constituent : active) position_(constituent) = ++count;
  // Rounds up, so 5 active constituents take 2 vectors; with none, one vector remains.
  const int vectors = std::max(1, (count + vector_lanes - 1) / vector_lanes);
  values_ = Array<double, 3>(vectors * vector_lanes, shape.layers, shape.segments);
}

}  // namespace pelmaridon
