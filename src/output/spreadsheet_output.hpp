#pragma once

#include "model/model.hpp"
#include "output/file_set.hpp"

namespace pelmaridon {

/// The spreadsheet file of a waterbody: a row for each date, quantity and layer, with an elevation
/// and a value for each listed segment.
class SpreadsheetOutput {
 public:
  SpreadsheetOutput(const Model& model, int JW, FileSet& files);

  /// Writes the rows of the present day.
  void write(const Model& model);

 private:
  int JW_;
  int last_layer_;  ///< the deepest bottom layer so far
  OutputFile* file_ = nullptr;
};

}  // namespace pelmaridon
