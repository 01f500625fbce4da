/*
 * Turns a group's rules and the present water surface into a blend fraction for each outlet. An
 * update lists the usable outlets with their bounds, sorts them by priority into nonblended
 * outlets and two sets, trims the minima, and then either iterates between the sets or gives the
 * rest to a lone member. `Blend` carries the lists and sums from step to step, while the result
 * stays in the outlets' controls. `apply_blending_fractions` reads it from there, so an update
 * must come first.
 */
#include "withdrawal/selective/blending_group.hpp"

#include <algorithm>
#include <limits>
#include <string>

#include "model/loop_cursors.hpp"
#include "withdrawal/selective/blend_iteration.hpp"
#include "withdrawal/zone_outflow.hpp"

namespace pelmaridon {
namespace {

constexpr int no_priority = std::numeric_limits<int>::max();
constexpr double least_fraction_sum = 0.001;

/// Sets the elevation of an outlet for the present surface, and tells whether it can be used.
bool place_outlet(const BlendingGroup& group, const GroupOutlet& rules,
                  const ControlledOutlet& outlet, double surface) {
  double& elevation = outlet.elevation();
  const bool floats = rules.group_float_depth > 0;
  // A fixed outlet starts again from its card elevation each time, so that a cut to a low surface
  // does not last once the water rises.
  elevation = floats ? surface - rules.group_float_depth : outlet.control().card_elevation;
  if (elevation > surface) {
    if (!group.group_above_surface_on) return false;
    elevation = surface;
  }
  // Not by a difference of elevations, whose rounding would decide a limit equal to the depth.
  const double head = floats ? rules.group_float_depth : surface - elevation;
  // An outlet held at the surface has a head of 0, so a minimum head above 0 still rules it out.
  return head >= rules.group_minimum_head &&
         (rules.group_maximum_head <= 0 || head <= rules.group_maximum_head);
}

double temperature_in_front(const Model& model, const ControlledOutlet& outlet, double drop) {
  const int I = outlet.segment();
  const OutletColumn column{
      .wet_layers = model.grid.wet_layers(cursors_of_branch(model, outlet.branch()).KT, I),
      .layer_top_elevation = model.grid.layer_top_elevation.slice(I),
      .drop = drop};
  // Reads the elevation that `place_outlet` sets, so it must run after it. The caller has taken
  // the same `drop` from the surface.
  return model.heat.T2(column.layer_holding(outlet.elevation()), I);
}

void bound_fraction(BlendMember& member, double total_flow) {
  const double minimum = member.rules->group_minimum_flow;
  if (total_flow > 0) {
    // With a total of 20, a maximum flow of 5 gives 0.25 and a minimum of -2 gives 0.1. A minimum
    // of 0.3 is a share already, and is cut to 0.25 below.
    member.maximum_fraction = member.rules->limited(total_flow) / total_flow;
    member.minimum_fraction = minimum < 0 ? -minimum / total_flow : minimum;
  } else {
    // Without a release, a minimum given as a flow cannot become a share and counts as 0; the
    // maximum stays 1.
    member.minimum_fraction = std::max(minimum, 0.0);
  }
  member.minimum_fraction = std::min(member.minimum_fraction, member.maximum_fraction);
}

/// Places every outlet, takes its fraction away, and lists those that can be used.
void find_usable_outlets(Model& model, const BlendingGroup& group, Blend& blend) {
  const Branch& branch = model.branches(ControlledOutlet(model, group.outlets(1).outlet).branch());
  blend.usable.clear();
  for (const GroupOutlet& rules : group.outlets) {
    const ControlledOutlet outlet(model, rules.outlet);
    // Done before the test below, so that an outlet that fails it keeps no share from an earlier
    // update.
    outlet.control().blend_fraction = 0;
    const double drop = half_segment_drop(branch, model.grid.segment_length(outlet.segment()));
    if (!place_outlet(group, rules, outlet, model.surface.ELWS(outlet.segment()) - drop)) continue;

    // The member points into the group's own list, and `divide_set_one` tells members apart by
    // that pointer.
    blend.usable.push_back({&rules, outlet, temperature_in_front(model, outlet, drop)});
    bound_fraction(blend.usable.back(), blend.total_flow);
  }
}

// Gives the lowest priority above `after`, or `no_priority` if there is none; asked again after
// `no_priority`, it returns the same. Priorities 3, 1, 1 and -1 give 1 first and then 3.
int next_priority(const Blend& blend, int after) {
  int next = no_priority;
  for (const BlendMember& member : blend.usable) {
    if (member.rules->group_priority > after) next = std::min(next, member.rules->group_priority);
  }
  return next;
}

/// Outlets that are not blended keep their own flows; the two first priorities form the sets.
void assign_roles(Blend& blend) {
  blend.nonblended.clear();
  blend.one.clear();
  blend.two.clear();
  blend.same_priority = false;

  const int first = next_priority(blend, GroupOutlet::nonblended_priority);
  const int second = next_priority(blend, first);
  double nonblended_flow = 0;
  // An outlet of a third or later priority joins no list, and its fraction stays 0.
  for (const BlendMember& member : blend.usable) {
    const int priority = member.rules->group_priority;
    if (priority == first) {
      blend.one.add(member);
    } else if (priority == second) {
      blend.two.add(member);
    } else if (priority == GroupOutlet::nonblended_priority) {
      const double flow = member.rules->limited(member.outlet.input_flow());
      if (blend.total_flow > 0) member.fraction() = flow / blend.total_flow;
      nonblended_flow += flow;
      blend.nonblended.push_back(member);
    }
  }
  blend.nonblended_fraction = blend.total_flow > 0 ? nonblended_flow / blend.total_flow : 0.0;
}

/// Cuts the minima of a set down to what is not yet `taken` of the release.
void fit_minima(BlendSet& set, double taken) {
  if (taken + set.minimum_sum <= 1) return;
  if (taken < 1) {
    // The minima add up to more than `1 - taken` here, which is above 0, so the scaling does not
    // divide by 0.
    set.scale_minima(1 - taken);
  } else {
    set.clear();
  }
}

/// The two members of a lone set that are blended against each other.
Extremes ends_of(const BlendSet& set) {
  if (set.size() == 2) return {0, 1};
  Extremes ends = set.extreme_elevations();
  // If all stand at one elevation, both searches stop at position 0. Taking the last member
  // instead gives two different ends, provided the set has at least two.
  if (ends.lowest == ends.highest) ends.lowest = set.size() - 1;
  return ends;
}

/// Makes two sets of one. The members between its highest and its lowest are no longer blended:
/// they keep their minima, or as much more as those two cannot carry.
void divide_set_one(Model& model, const BlendingGroup& group, Blend& blend) {
  BlendSet& set = blend.one;
  const Extremes ends = ends_of(set);
  // Copies, because the set's list is erased from and cleared below.
  const BlendMember high = set.members[ends.highest];
  const BlendMember low = set.members[ends.lowest];
  // What the ends must carry once the middle has its minima. With a blended fraction of 0.9 and
  // three minima of 0.1, that is 0.8; if the ends can pass 0.7 together, the middle takes the
  // other 0.1. A negative excess changes nothing in `spread_excess`.
  const double left_for_ends =
      blend.blended_fraction() - set.minimum_sum + high.minimum_fraction + low.minimum_fraction;
  const double excess = left_for_ends - (high.maximum_fraction + low.maximum_fraction);
  if (set.size() > 2 && blend.exceeds(set.capacity)) {
    warn_of_group(model, group, "Warning-- Maximum flows for outlets exceeded for");
  }

  std::vector<BlendMember>& middle = set.members;
  // `middle` is set one's own list, so from here until the set is cleared its sums no longer match
  // its members. The middle must be copied to the nonblended list before that.
  std::erase_if(middle, [&](const BlendMember& member) {
    return member.rules == high.rules || member.rules == low.rules;
  });
  for (const BlendMember& member : middle) member.fraction() = member.minimum_fraction;
  spread_excess(middle, excess);
  for (const BlendMember& member : middle) {
    blend.nonblended.push_back(member);
    blend.nonblended_fraction += member.fraction();
  }

  blend.one.clear();
  blend.one.add(high);
  blend.two.add(low);
  blend.same_priority = true;
}

// Needs a member in set one. What exceeds its maximum goes to no other outlet, so the group then
// releases less than its input flows.
void give_rest_to_only_member(Model& model, const BlendingGroup& group, const Blend& blend) {
  const BlendMember& member = blend.one.members.front();
  member.fraction() = std::min(blend.blended_fraction(), member.maximum_fraction);
  if (!blend.exceeds(member.maximum_fraction)) return;
  warn_of_group(
      model, group,
      "Warning-- Total release flow rate decreased to comply with maximum flow criterion for " +
          outlet_word(group.kind) + ' ' + std::to_string(member.rules->outlet.number) + " in");
}

}  // namespace

void update_blending_group(Model& model, const BlendingGroup& group, double tolerance,
                           Blend& blend) {
  blend.total_flow = total_input_flow(model, group);
  find_usable_outlets(model, group, blend);
  assign_roles(blend);
  // Set two is cut first, with set one's minima counted in full, so set one gives way only to the
  // nonblended outlets. With 0.3 nonblended and minima of 0.5 and 0.4, set two is cut to 0.2 and
  // set one keeps 0.5. Both cuts come before the division, since an emptied set two leaves set one
  // to be divided.
  fit_minima(blend.two, blend.nonblended_fraction + blend.one.minimum_sum);
  fit_minima(blend.one, blend.nonblended_fraction);
  if (blend.one.size() >= 2 && blend.two.size() == 0) divide_set_one(model, group, blend);

  if (blend.usable.empty()) {
    warn_of_group(model, group, "Warning-- All outlets dry or unusable for");
  } else if (std::ssize(blend.nonblended) == group.outlets.size()) {
    // Nothing is left to share out: `assign_roles` has already set these fractions.
    warn_of_group(model, group, "Warning-- Only nonblended outlets present in");
  } else if (blend.two.size() > 0) {
    iterate_blend_fractions(model, group, tolerance, blend);
  } else if (blend.one.size() == 1) {
    give_rest_to_only_member(model, group, blend);
  }
}

void apply_blending_fractions(Model& model, const BlendingGroup& group) {
  const double total_flow = total_input_flow(model, group);
  for (const GroupOutlet& rules : group.outlets) {
    const ControlledOutlet outlet(model, rules.outlet);
    // The limit is applied again because the input flows may have changed since the update. A
    // fraction of 0.5, found at a total of 10 with a maximum of 5, would give 7 at a total of 14.
    outlet.flow() = rules.limited(outlet.control().blend_fraction * total_flow);
  }
}

double total_input_flow(Model& model, const BlendingGroup& group) {
  double total = 0;
  for (const GroupOutlet& rules : group.outlets) {
    total += ControlledOutlet(model, rules.outlet).input_flow();
  }
  return total;
}

bool has_blend_fractions(Model& model, const BlendingGroup& group) {
  double sum = 0;
  for (const GroupOutlet& rules : group.outlets) {
    sum += ControlledOutlet(model, rules.outlet).control().blend_fraction;
  }
  return sum >= least_fraction_sum;
}

}  // namespace pelmaridon
