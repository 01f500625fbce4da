#pragma once

// Takes the water of outlets and withdrawals out of the cells.

#include "model/loop_cursors.hpp"
#include "withdrawal/withdrawal_zone.hpp"

namespace pelmaridon {

/// Starts the branch's `QOUT` and its mixed release with the outlets of the control file, and
/// hands that release to the branch that takes it.
void draw_branch_outlets(Model& model, const LoopCursors& at);

/// Adds what an outlet that the structures append lets through to the branch's net outflow, and,
/// when it leaves, to the mixed release.
void add_to_release(const Model& model, BranchFlowState& flows, const Stream& added);

/// Adds one outlet of the branch to `QOUT`.
WithdrawalZone draw_outlet(Model& model, const LoopCursors& at, int slot);

/// Subtracts a withdrawal from `cell_flow_source_sink`.
void draw_withdrawal(Model& model, Withdrawal& withdrawal);

}  // namespace pelmaridon
