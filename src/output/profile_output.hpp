#pragma once

#include "model/model.hpp"
#include "output/file_set.hpp"

namespace pelmaridon {

/// The profile file of a waterbody: for each date, the vertical profiles of the listed segments.
class ProfileOutput {
 public:
  /// Throws InputError, in a fresh run, for a frequency with which the profiles up to the end day
  /// cannot be counted.
  ProfileOutput(const Model& model, int JW, FileSet& files);

  /// Writes the profiles of the present day, under the number `profile_count`.
  void write(const Model& model) const;

 private:
  int JW_;
  OutputFile* file_ = nullptr;
};

}  // namespace pelmaridon
