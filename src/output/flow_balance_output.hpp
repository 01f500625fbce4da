#pragma once

#include "model/model.hpp"
#include "output/file_set.hpp"

namespace pelmaridon {

/// "flowbal.opt": the volumes that have entered and left each waterbody, on its contour dates.
class FlowBalanceOutput {
 public:
  /// Plans the file when some waterbody keeps a volume balance.
  FlowBalanceOutput(const Model& model, FileSet& files);

  /// Writes the rows that fall due by the end of the step in hand, and notes how far they have
  /// come, for a restart file.
  void write_due_rows(Model& model) const;

 private:
  OutputFile* file_ = nullptr;
};

}  // namespace pelmaridon
