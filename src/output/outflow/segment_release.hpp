#pragma once

#include <vector>

#include "model/model.hpp"

namespace pelmaridon {

/// What all outlets of one segment release together in this step.
struct SegmentRelease {
  double flow = 0;  ///< the sum of the outlets' flows, an outlet that takes water in less [m3/s]
  /// The means of the water that leaves, weighted by flow; 0 while none leaves. Water that an
  /// outlet takes in has no part in them.
  Release mixed;

  // The single outlets: the withdrawals that run, then every structure at the end of the branch.
  std::vector<double> outlet_flows;         ///< [m3/s]
  std::vector<double> outlet_temperatures;  ///< [deg C]
};

/// Mixes the releases of `segment`, with the oxygen as it is below the spillways and gates.
[[nodiscard]] SegmentRelease mix_segment_release(const Model& model, int segment);

}  // namespace pelmaridon
