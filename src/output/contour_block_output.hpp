#pragma once

#include "model/model.hpp"
#include "output/file_set.hpp"

namespace pelmaridon {

/// The contour file of a waterbody as labelled blocks, most of them one column of one quantity.
class ContourBlockOutput {
 public:
  ContourBlockOutput(const Model& model, int JW, FileSet& files);

  /// Writes the inflows and the blocks of the present day.
  void write(const Model& model) const;

 private:
  int JW_;
  OutputFile& file_;
};

}  // namespace pelmaridon
