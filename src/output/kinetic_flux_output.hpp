#pragma once

#include "model/model.hpp"
#include "output/file_set.hpp"
#include "output/page_counter.hpp"

namespace pelmaridon {

/// The two flux files of a waterbody, with the mean rates since their last date [kg/day]: tables
/// of the snapshot's segments, and a comma-separated row of totals.
class KineticFluxOutput {
 public:
  KineticFluxOutput(const Model& model, int JW, FileSet& files);

  /// Reports the interval that ends now. All waterbodies count their tables on the same `pages`.
  void write(const Model& model, PageCounter& pages) const;

 private:
  int JW_;
  int first_bottom_layer_ = 0;  ///< of the deepest listed segment, when the run began
  OutputFile* table_file_ = nullptr;
  OutputFile* total_file_ = nullptr;
};

}  // namespace pelmaridon
