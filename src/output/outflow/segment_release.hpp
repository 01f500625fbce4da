#pragma once

#include <vector>

#include "model/model.hpp"

namespace pelmaridon {

/// What all outlets of one segment release together in this step.
struct SegmentRelease {
  double flow = 0;  ///< [m3/s]
  Release mixed;    ///< the flow-weighted means; 0 while there is no flow

  // The single outlets: the withdrawals that run, then every structure at the end of the branch.
  std::vector<double> outlet_flows;         ///< [m3/s]
  std::vector<double> outlet_temperatures;  ///< [deg C]
};

/// Mixes the releases of `segment`, with the oxygen as it is below the spillways and gates.
[[nodiscard]] SegmentRelease mix_segment_release(const Model& model, int segment);

}  // namespace pelmaridon
