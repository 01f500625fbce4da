#pragma once

#include "endrun/habitat/habitat_settings.hpp"
#include "model/model.hpp"
#include "output/file_set.hpp"

namespace pelmaridon {

/// The mass of organic sediment under every segment of the model, active or dry.
class SedimentMasses {
 public:
  SedimentMasses(const Model& model, const HabitatSettings& settings, FileSet& files);

  /// Writes the row of the present day.
  void write(const Model& model) const;

 private:
  List<WaterbodySegment> segments_;
  OutputFile& habitat_sediment_file_;
};

}  // namespace pelmaridon
