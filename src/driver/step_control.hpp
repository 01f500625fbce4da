#pragma once

#include "driver/step_rollback.hpp"
#include "model/model.hpp"

namespace pelmaridon {

enum class StepOutcome { accepted, repeated };

/// Keeps each step as long as is stable, by trying it and taking it back if it was not.
class StepControl {
 public:
  explicit StepControl(GridShape shape) : renewal_rate_(shape.layers) {}

  /// Settles the length of the first attempt, and keeps the state to return to.
  void begin_step(Model& model);

  /// Judges an attempt by its surface cells and by the stability of every cell, and leaves the
  /// longest stable step in `stable_time_step`. An attempt that was too long is taken back, and
  /// `DLT` lowered. At `DLTMIN` any is accepted, unless a segment has run out of water: that ends
  /// the run.
  StepOutcome check_time_step(Model& model);

  const StepRollback& rollback() const { return rollback_; }

 private:
  StepRollback rollback_;
  PerLayer renewal_rate_;  ///< of the cells of one segment [1/s]
};

/// Cuts `DLT` so that the step ends at most a second after the next input record.
void limit_step_to_next_input(TimeControl& time);

/// Chooses the next `DLT`, after the clock has advanced.
void propose_time_step(TimeControl& time, TimeStepSchedule& schedule);

}  // namespace pelmaridon
