#pragma once

#include "model/model.hpp"
#include "output/file_set.hpp"

namespace pelmaridon {

/// The file that "hm_aerate.npt" names: what every aerator delivers, and the oxygen at its probe.
class AerationOutput {
 public:
  AerationOutput(const Model& model, FileSet& files);

  /// Writes the row of the present day.
  void write(const Model& model) const;

 private:
  OutputFile& file_;
};

}  // namespace pelmaridon
