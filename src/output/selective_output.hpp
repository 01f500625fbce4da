#pragma once

#include <map>

#include "model/model.hpp"
#include "output/file_set.hpp"
#include "withdrawal/selective/controls.hpp"

namespace pelmaridon {

/// The files of selective withdrawal: temperature, flow and elevation of the outlets of each branch
/// ("str_br") and of the withdrawals ("wd_out.opt"), and the volumes of water that are cold enough
/// in each waterbody ("Volume_wb").
class SelectiveOutput {
 public:
  SelectiveOutput(const Model& model, const SelectiveControls& controls, FileSet& files);

  /// Writes the row of the present day to each file.
  void write(const Model& model) const;

 private:
  List<VolumeCriteria> criteria_;               ///< for each waterbody
  std::map<int, OutputFile&> structure_files_;  ///< by branch
  OutputFile* withdrawal_file_ = nullptr;
  std::map<int, OutputFile&> volume_files_;  ///< by waterbody
};

}  // namespace pelmaridon
