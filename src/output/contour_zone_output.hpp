#pragma once

#include "model/model.hpp"
#include "output/file_set.hpp"

namespace pelmaridon {

/// The contour file of a waterbody as zones of points: a rectangular mesh for each date.
class ContourZoneOutput {
 public:
  ContourZoneOutput(const Model& model, int JW, FileSet& files);

  /// Writes the zone of the present day, numbered on from the last.
  void write(Model& model) const;

 private:
  int JW_;
  PerSegment segment_distance_;  ///< along all branches of the model, laid end to end [m]
  OutputFile& file_;
};

}  // namespace pelmaridon
