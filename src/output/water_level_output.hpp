#pragma once

#include "model/model.hpp"
#include "output/file_set.hpp"

namespace pelmaridon {

/// "wl.opt": the water level of every segment, on the time-series dates.
class WaterLevelOutput {
 public:
  WaterLevelOutput(const Model& model, FileSet& files);

  /// Writes the row of the present day.
  void write(const Model& model) const;

 private:
  OutputFile& file_;
};

}  // namespace pelmaridon
