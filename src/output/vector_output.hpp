#pragma once

#include "model/model.hpp"
#include "output/file_set.hpp"

namespace pelmaridon {

/// The vector file of a waterbody: both components of the velocity in every cell, in free format.
class VectorOutput {
 public:
  VectorOutput(const Model& model, int JW, FileSet& files);

  /// Writes the five records of the present day.
  void write(const Model& model) const;

 private:
  int JW_;
  OutputFile& file_;
};

}  // namespace pelmaridon
