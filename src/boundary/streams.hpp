#pragma once

#include <span>

#include "model/branch.hpp"

namespace pelmaridon {

/// Leaves a stream without flow, heat or matter.
inline void run_dry(Stream& stream) {
  stream.flow = stream.temperature = 0;
  stream.concentration.fill(0.0);
}

/// Mixes `added` into `stream`, whose temperature and `constituents` become those of the two
/// together, when what the stream held before weighs `weight` - `added.flow` [m3/s].
inline void blend_into(Stream& stream, double weight, const Stream& added,
                       std::span<const int> constituents) {
  const double share = added.flow / weight;
  stream.temperature += share * (added.temperature - stream.temperature);
  for (const int JC : constituents) {
    stream.concentration(JC) += share * (added.concentration(JC) - stream.concentration(JC));
  }
}

/// Lets `added` flow into `stream`, whose temperature and `constituents` become the mix of the two.
inline void mix_into(Stream& stream, const Stream& added, std::span<const int> constituents) {
  if (added.flow == 0) return;
  stream.flow += added.flow;
  if (stream.flow == 0) return;
  blend_into(stream, stream.flow, added, constituents);
}

}  // namespace pelmaridon
