#include "withdrawal/selective/selective_withdrawal.hpp"

#include <algorithm>
#include <cmath>

#include "model/density_field.hpp"
#include "withdrawal/selective/blending_group.hpp"
#include "withdrawal/selective/selective_file.hpp"
#include "withdrawal/selective/tower.hpp"

namespace pelmaridon {
namespace {

/// Whether an event is due, in which case its clock moves on: by one interval, however late it is.
bool take_due(double& clock, double interval, double JDAY) {
  if (JDAY < clock) return false;
  clock += interval;
  return true;
}

/// The last day up to `JDAY` that lies a whole number of intervals from `origin`. A clock set to it
/// is due at once, and afterwards in step again.
double last_due_day(double origin, double interval, double JDAY) {
  if (interval <= 0) return JDAY;
  return std::min(origin + std::floor((JDAY - origin) / interval) * interval, JDAY);
}

}  // namespace

SelectiveWithdrawal::SelectiveWithdrawal(Model& model, const Directory& directory)
    : controls_(read_selective_file(model, directory, model.warnings)) {
  start_clocks(model);
}

void SelectiveWithdrawal::start_clocks(Model& model) const {
  SelectiveClocks& clocks = model.selective;
  const ControlDay now(model.time.JDAY, model.calendar);
  const auto start = [&](double& clock, double interval) {
    // A restored clock still stands at the start if its controls were off in the earlier run.
    if (clocks.restored && clock > model.time.start_day) return;
    clock = last_due_day(model.time.start_day, interval, now.JDAY);
  };
  start(clocks.next_selective_output_day, controls_.selective_output_interval);
  start(clocks.next_tower_update_day, controls_.tower_update_interval);
  start(clocks.next_blending_update_day, controls_.blending_update_interval);

  // A group that the earlier run did not have would release nothing until the next update.
  for (const BlendingGroup& group : controls_.groups) {
    double& clock = clocks.next_blending_update_day;
    if (clock <= now.JDAY || !group.active(now) || has_blend_fractions(model, group)) continue;
    clock = last_due_day(clock, controls_.blending_update_interval, now.JDAY);
  }
}

void SelectiveWithdrawal::step(Model& model, const std::function<void()>& write_outputs) {
  SelectiveClocks& clocks = model.selective;
  const ControlDay now(model.time.JDAY, model.calendar);
  reset_outlets(model, now);

  if (!controls_.groups.empty() &&
      take_due(clocks.next_blending_update_day, controls_.blending_update_interval, now.JDAY)) {
    update_groups(model, now);
  }
  expect_group_starts(clocks, now);
  for (const BlendingGroup& group : controls_.groups) {
    if (group.active(now)) apply_blending_fractions(model, group);
  }

  if (take_due(clocks.next_selective_output_day, controls_.selective_output_interval, now.JDAY)) {
    write_outputs();
  }

  if (!controls_.towers.empty() &&
      take_due(clocks.next_tower_update_day, controls_.tower_update_interval, now.JDAY)) {
    update_towers(model, now);
  }
}

/// A group needs its fractions from its first step on, so its start brings the next update forward.
void SelectiveWithdrawal::expect_group_starts(SelectiveClocks& clocks,
                                              const ControlDay& now) const {
  for (const BlendingGroup& group : controls_.groups) {
    clocks.next_blending_update_day =
        std::min(clocks.next_blending_update_day, group.period.next_start(now));
  }
}

bool SelectiveWithdrawal::holds(const OutletId& outlet, const ControlDay& now) const {
  const auto is_outlet = [&](const auto& user) { return user.outlet.same_as(outlet); };
  const auto tower_holds = [&](const Tower& tower) {
    return tower.active(now) && is_outlet(tower);
  };
  const auto group_holds = [&](const BlendingGroup& group) {
    return group.active(now) && std::ranges::any_of(group.outlets, is_outlet);
  };
  return std::ranges::any_of(controls_.towers, tower_holds) ||
         std::ranges::any_of(controls_.groups, group_holds);
}

/// Every outlet starts from its input flow, and one that no control holds from its own elevation.
void SelectiveWithdrawal::reset_outlets(Model& model, const ControlDay& now) const {
  const auto reset = [&](const OutletId& id) {
    const ControlledOutlet outlet(model, id);
    outlet.flow() = outlet.input_flow();
    if (!holds(id, now)) outlet.elevation() = outlet.control().card_elevation;
  };
  for (const int JB : model.branches.numbers()) {
    for (const int number : one_to(model.branches(JB).structure_count)) {
      reset({OutletKind::structure, JB, number});
    }
  }
  for (const int number : one_to(model.dimensions.withdrawal_count)) {
    if (model.withdrawals(number).withdrawal_branch == 0) continue;
    reset({.kind = OutletKind::withdrawal, .number = number});
  }
}

/// While it releases nothing, a group keeps the fractions that it has found in this period.
bool SelectiveWithdrawal::needs_update(Model& model, const BlendingGroup& group,
                                       const ControlDay& now) const {
  if (!group.active(now)) return false;
  const ControlPeriod& period = group.period;
  const bool just_begun = period.day(now) < period.start_day + controls_.blending_update_interval;
  return just_begun || total_input_flow(model, group) > 0 || !has_blend_fractions(model, group);
}

void SelectiveWithdrawal::update_groups(Model& model, const ControlDay& now) {
  refresh_density(model);
  for (BlendingGroup& group : controls_.groups) {
    group.target.advance_to(now.JDAY);
    if (needs_update(model, group, now)) {
      update_blending_group(model, group, controls_.blending_tolerance, blend_);
    }
  }
}

void SelectiveWithdrawal::update_towers(Model& model, const ControlDay& now) {
  refresh_density(model);
  for (Tower& tower : controls_.towers) {
    tower.target.advance_to(now.JDAY);
    if (tower.active(now)) decide_tower_port(model, tower);
  }
}

}  // namespace pelmaridon
