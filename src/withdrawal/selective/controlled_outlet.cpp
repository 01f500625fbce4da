/*
 * Ties an id to one structure or one withdrawal of the model; just one of the two pointers is set,
 * and the other methods choose by `structure_`.
 */
#include "withdrawal/selective/controlled_outlet.hpp"

#include "withdrawal/zone_outflow.hpp"

namespace pelmaridon {

ControlledOutlet::ControlledOutlet(Model& model, const OutletId& id) : model_(&model) {
  if (id.kind == OutletKind::structure) {
    structure_ = &model.branches(id.branch).outlets(id.number);
    branch_ = id.branch;
    segment_ = model.branches(branch_).branch_downstream_segment;
  } else {
    withdrawal_ = &model.withdrawals(id.number);
    // The branch comes from the withdrawal itself, since the id's branch means nothing here.
    branch_ = withdrawal_->withdrawal_branch;
    segment_ = model.branches(branch_).wet_segment(withdrawal_->IWD);
  }
}

double ControlledOutlet::estimate_temperature(double trial_elevation) const {
  return structure_
             ? estimate_structure_zone_temperature(*model_, branch_, *structure_, trial_elevation)
             : estimate_withdrawal_zone_temperature(*model_, *withdrawal_, trial_elevation);
}

}  // namespace pelmaridon
