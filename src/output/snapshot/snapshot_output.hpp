#pragma once

#include "model/model.hpp"
#include "output/file_set.hpp"

namespace pelmaridon {

/// The snapshot file of a waterbody, made for people to read: for each date a page of inputs and
/// balances, then a table of the listed segments for each chosen quantity.
class SnapshotOutput {
 public:
  SnapshotOutput(const Model& model, int JW, FileSet& files);

  /// Writes the snapshot of the present day. The totals of the balances must be up to date.
  void write(const Model& model) const;

  /// Adds lines between two snapshots, or after the last.
  void append(const Record& lines) const { file_->write(lines); }

 private:
  int JW_;
  int first_bottom_layer_ = 0;  ///< of the deepest listed segment, when the run began
  OutputFile* file_ = nullptr;
};

}  // namespace pelmaridon
