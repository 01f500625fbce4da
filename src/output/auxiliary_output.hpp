#pragma once

#include "model/model.hpp"
#include "output/file_set.hpp"

namespace pelmaridon {

/// The two files that the ancillary control file asks for at a segment: its water column layer by
/// layer, and the means of its upper layers.
class AuxiliaryOutput {
 public:
  /// Plans the files of entry `number` of the list.
  AuxiliaryOutput(const Model& model, int number, FileSet& files);

  /// Writes the rows of the present day.
  void write(const Model& model) const;

 private:
  int I_;
  int JW_;
  OutputFile* water_column_file_ = nullptr;
  OutputFile* weight_file_ = nullptr;
};

}  // namespace pelmaridon
