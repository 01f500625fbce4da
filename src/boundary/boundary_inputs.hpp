#pragma once

#include "model/model.hpp"
#include "support/directory.hpp"

namespace pelmaridon {

/// All time-varying inputs of a run, streamed from their files into the model.
class BoundaryInputs {
 public:
  /// Reads the shade file, opens every series and puts the records in force at `JDAY` into the
  /// model. The series write to this model for as long as they live, so it must not move.
  BoundaryInputs(Model& model, const Directory& directory);

  /// Brings every input to `JDAY` and sets `next_input_day`. Call it once at the top of a step.
  void advance_to(Model& model);
};

}  // namespace pelmaridon
