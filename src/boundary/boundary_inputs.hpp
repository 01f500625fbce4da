#pragma once

#include "boundary/series/series_files.hpp"
#include "model/model.hpp"
#include "support/directory.hpp"

namespace pelmaridon {

/// All time-varying inputs of a run, streamed from their files into the model.
class BoundaryInputs {
 public:
  /// Reads the shade file, opens every series and puts the records in force at `JDAY` into the
  /// model. The series keep writing to this model, whose arrays and lists must stay in place.
  BoundaryInputs(Model& model, const Directory& directory);

  /// Brings every input to `JDAY` and sets `next_input_day`. Call it once at the top of a step.
  void advance_to(Model& model);

  /// The series that `variable` follows; none if it follows no file.
  [[nodiscard]] const TimeSeries* series_feeding(const double& variable) const;

 private:
  void read_next_boundary_records(Model& model);
  void interpolate_boundary_inputs(double JDAY);

  SeriesFiles series_;
};

}  // namespace pelmaridon
