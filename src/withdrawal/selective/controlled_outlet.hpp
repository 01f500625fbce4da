#pragma once

#include "model/model.hpp"

namespace pelmaridon {

/// A control of kind `none` has some other word in the input file, and does nothing.
enum class OutletKind { none, structure, withdrawal };

/// Names an outlet in the dam of a branch, or a lateral withdrawal.
struct OutletId {
  OutletKind kind = OutletKind::none;
  int branch = 0;  ///< of a structure; means nothing for a withdrawal
  int number = 0;

  bool same_as(const OutletId& other) const {
    return kind != OutletKind::none && kind == other.kind && number == other.number &&
           (kind == OutletKind::withdrawal || branch == other.branch);
  }
};

/// A handle by which towers and groups work on either kind of outlet alike. It holds for one step.
class ControlledOutlet {
 public:
  ControlledOutlet(Model& model, const OutletId& id);

  int branch() const { return branch_; }

  /// The segment from which it draws.
  int segment() const { return segment_; }

  /// As its series gives it [m3/s].
  double input_flow() const {
    return structure_ ? structure_->input_flow : withdrawal_->input_flow;
  }
  /// As it will be drawn [m3/s].
  double& flow() const { return structure_ ? structure_->QSTR : withdrawal_->QWD; }

  /// Of the centre line [m].
  double& elevation() const {
    return structure_ ? structure_->structure_elevation : withdrawal_->withdrawal_elevation;
  }

  OutletControl& control() const { return structure_ ? structure_->control : withdrawal_->control; }

  /// Of the last step [deg C].
  double release_temperature() const {
    return (structure_ ? structure_->release : withdrawal_->release).temperature;
  }

  /// What it would release at `flow()` with its centre line at `trial_elevation` [deg C].
  double estimate_temperature(double trial_elevation) const;

 private:
  const Model* model_;
  OutletStructure* structure_ = nullptr;
  Withdrawal* withdrawal_ = nullptr;
  int branch_ = 0;
  int segment_ = 0;
};

}  // namespace pelmaridon
