#pragma once

#include <vector>

#include "model/model.hpp"
#include "output/outflow/outlet_output.hpp"
#include "output/outflow/release_files.hpp"
#include "output/outflow/segment_release.hpp"

namespace pelmaridon {

/// What leaves one listed segment: the files of all its outlets together, and those of each.
class SegmentOutflowOutput {
 public:
  SegmentOutflowOutput(const Model& model, int segment, FileSet& files);

  /// Writes the rows of the present day; `release` is that of this segment.
  void write(const Model& model, const SegmentRelease& release) const;

 private:
  int JW_;
  ReleaseFiles combined_;
  std::vector<OutletOutput> outlets_;
};

}  // namespace pelmaridon
