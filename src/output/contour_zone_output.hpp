#pragma once

#include "model/model.hpp"
#include "output/file_set.hpp"

namespace pelmaridon {

/// The contour file of a waterbody as zones of points: a rectangular mesh for each date.
class ContourZoneOutput {
 public:
  ContourZoneOutput(const Model& model, int JW, FileSet& files);

  /// Writes the zone of the present day.
  void write(const Model& model);

 private:
  int JW_;
  PerSegment segment_distance_;  ///< along all branches of the model, laid end to end [m]
  int contour_zone_count_ = 0;   ///< written by this run
  OutputFile& file_;
};

}  // namespace pelmaridon
