#pragma once

#include <vector>

#include "endrun/habitat/habitat_settings.hpp"
#include "model/model.hpp"
#include "output/file_set.hpp"

namespace pelmaridon {

/// Nutrients, oxygen and chlorophyll at the listed segments, weighted by volume: one file for the
/// whole water column and one for its upper layers.
class QualityAverages {
 public:
  QualityAverages(const Model& model, const HabitatSettings& settings, FileSet& files);

  /// Writes the rows of the present day.
  void write(const Model& model) const;

 private:
  std::vector<WaterbodySegment> quality_segments_;
  int surface_layer_count_;
  OutputFile& habitat_column_file_;
  OutputFile& habitat_surface_file_;
};

}  // namespace pelmaridon
