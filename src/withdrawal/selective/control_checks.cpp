/*
 * Looks for outlets claimed twice at the same time, within a group, between groups, between
 * towers, and between a tower and a group, and for rules that contradict themselves. Each check
 * adds its errors to one shared `Errors`, which throws them together at the end, so a new check
 * must come before `raise`. Warnings are written at once and do not stop the run.
 */
#include "withdrawal/selective/control_checks.hpp"

namespace pelmaridon {
namespace {

using std::to_string;

/// Collects the errors, so that one run shows them all.
class Errors {
 public:
  // The line break goes only between messages, so an empty `lines_` means that no error was found,
  // which `raise` relies on.
  void add(const std::string& message, const Place& place) {
    if (!lines_.empty()) lines_ += '\n';
    lines_ += control_error("ERROR-- " + message, place);
  }

  void raise() const {
    if (!lines_.empty()) throw RunError(lines_);
  }

 private:
  std::string lines_;
};

/// Calls `visit(earlier, later)` for every two items of a list.
template <class Item>
void for_each_pair(const List<Item>& items, auto visit) {
  // Three items give the pairs 1-2, 1-3 and 2-3; no item meets itself, and no pair comes twice.
  for (const int earlier : items.numbers()) {
    for (const int later : Range{earlier + 1, items.size()}) visit(items(earlier), items(later));
  }
}

void check_duplicates(const BlendingGroup& group, Errors& errors) {
  for_each_pair(group.outlets, [&](const GroupOutlet& earlier, const GroupOutlet& later) {
    // An outlet listed three times makes three pairs, and so three errors.
    if (earlier.outlet.number != later.outlet.number) return;
    errors.add("Duplicate split outlet numbers in group " + to_string(group.number),
               group.outlets_place);
  });
}

void check_shared_outlets(const BlendingGroup& earlier, const BlendingGroup& later,
                          Errors& errors) {
  // A period ends before its end day, so one that ends on day 100 and another that starts on day
  // 100 may share an outlet.
  if (!earlier.period.overlaps(later.period)) return;
  for (const GroupOutlet& one : earlier.outlets) {
    for (const GroupOutlet& other : later.outlets) {
      // Two structures with the same number in different branches are different outlets, and an
      // outlet of kind `none` matches nothing.
      if (!one.outlet.same_as(other.outlet)) continue;
      errors.add("Split outlet number " + to_string(one.outlet.number) +
                     " used in more than one group at a time.",
                 later.outlets_place);
    }
  }
}

void check_outlet_rules(const BlendingGroup& group, Errors& errors, Warnings& warnings) {
  for (const GroupOutlet& member : group.outlets) {
    const std::string outlet =
        "outlet " + to_string(member.outlet.number) + " in group " + to_string(group.number);
    if (member.group_priority < GroupOutlet::nonblended_priority) {
      errors.add("Priority input for " + outlet + " is less than -1.", group.priorities_place);
    }
    // The maximum counts only when above 0. With a minimum of 5 and a maximum of 3, `place_outlet`
    // refuses the outlet at any surface.
    if (member.group_maximum_head > 0 && member.group_minimum_head > member.group_maximum_head) {
      warnings.write_in_full("WARNING-- Minimum and maximum head constraints for " + outlet +
                             " are such that the outlet cannot ever be used.");
    }
    // The head on a floating outlet is its float depth, whatever the surface does, so a depth of 2
    // under a minimum of 3 fails at every update.
    if (member.group_float_depth > 0 && member.group_minimum_head > member.group_float_depth) {
      warnings.write_in_full("WARNING-- Depth of floating " + outlet +
                             " is shallower than the minimum head constraint.  To honor the head"
                             " constraint, no flow is possible for that outlet.");
    }
  }
}

void check_tower_and_group(const Tower& tower, const BlendingGroup& group, Errors& errors) {
  if (!tower.period.overlaps(group.period)) return;
  for (const GroupOutlet& member : group.outlets) {
    if (!member.outlet.same_as(tower.outlet)) continue;
    errors.add("Outlet number " + to_string(tower.outlet.number) +
                   " used in tower and blending group at same time.",
               tower.place);
  }
}

void check_two_towers(const Tower& earlier, const Tower& later, Errors& errors) {
  if (!earlier.period.overlaps(later.period) || !earlier.outlet.same_as(later.outlet)) return;
  errors.add("Tower outlet number " + to_string(later.outlet.number) +
                 " used more than once for overlapping dates.",
             later.place);
}

}  // namespace

void check_controls(const SelectiveControls& controls, Warnings& warnings) {
  const List<BlendingGroup>& groups = controls.groups;
  Errors errors;
  for (const BlendingGroup& group : groups) check_duplicates(group, errors);
  for_each_pair(groups, [&](const auto& a, const auto& b) { check_shared_outlets(a, b, errors); });
  for (const BlendingGroup& group : groups) check_outlet_rules(group, errors, warnings);
  for (const BlendingGroup& group : groups) {
    for (const Tower& tower : controls.towers) check_tower_and_group(tower, group, errors);
  }
  for_each_pair(controls.towers,
                [&](const auto& a, const auto& b) { check_two_towers(a, b, errors); });
  // Comes last, so that the warnings are written even when errors end the run.
  errors.raise();
}

std::string control_error(const std::string& message, const Place& place) {
  return message + "\n  in " + place.describe();
}

}  // namespace pelmaridon
