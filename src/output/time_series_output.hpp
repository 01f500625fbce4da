#pragma once

#include <optional>

#include "model/model.hpp"
#include "output/file_set.hpp"

namespace pelmaridon {

/// The history of one point, given by its segment and its depth or layer: a row for each date.
class TimeSeriesOutput {
 public:
  /// Plans the file of point `number` of the list.
  TimeSeriesOutput(const Model& model, int number, FileSet& files);

  /// Writes the row of the present day, unless the point lies under the bed.
  void write(const Model& model) const;

 private:
  std::optional<int> layer(const Model& model) const;

  int I_;
  double depth_;  ///< [m]; a negative value names a layer
  int JW_;
  OutputFile* file_ = nullptr;
};

}  // namespace pelmaridon
