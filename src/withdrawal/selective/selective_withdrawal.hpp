#pragma once

#include <functional>

#include "support/directory.hpp"
#include "withdrawal/selective/blend.hpp"

namespace pelmaridon {

/// Operates outlets so that their releases meet target temperatures. What it carries from step to
/// step is in the model (model/selective_state.hpp).
class SelectiveWithdrawal {
 public:
  /// Reads and checks the input, and starts the clocks or resumes those of a restart file.
  SelectiveWithdrawal(Model& model, const Directory& directory);

  /// Sets the flows and elevations of the outlets for this step, and calls `write_outputs` when a
  /// row is due. It follows the boundary inputs. Nothing here depends on the length of the step,
  /// so it is not done again when the step is repeated.
  void step(Model& model, const std::function<void()>& write_outputs);

  const SelectiveControls& controls() const { return controls_; }

 private:
  void start_clocks(Model& model) const;
  void expect_group_starts(SelectiveClocks& clocks, const ControlDay& now) const;
  bool holds(const OutletId& outlet, const ControlDay& now) const;
  void reset_outlets(Model& model, const ControlDay& now) const;
  bool needs_update(Model& model, const BlendingGroup& group, const ControlDay& now) const;
  void update_groups(Model& model, const ControlDay& now);
  void update_towers(Model& model, const ControlDay& now);

  SelectiveControls controls_;
  Blend blend_;
};

}  // namespace pelmaridon
