// What an outlet releases depends on its flow, since that sets the thickness of its zone. So the
// share that gives the target temperature has to be found by iteration.

#include "withdrawal/selective/blend_iteration.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "support/record.hpp"

namespace pelmaridon {
namespace {

constexpr int max_iterations = 8;
constexpr double least_free_share = 1.0e-6;
constexpr double temperature_resolution = 0.001;  ///< [deg C]
constexpr double wide_swing = 0.1;                ///< of the share, from one iteration to the next

/// The means of what a set releases.
struct SetRelease {
  double temperature = 0;  ///< [deg C]
  double elevation = 0;    ///< [m]
};

/// What a member would release at its present fraction [deg C].
double trial_temperature(const BlendMember& member, double total_flow) {
  const double flow = member.outlet.flow() = total_flow * member.fraction();
  return flow > 0 ? member.outlet.estimate_temperature(member.elevation())
                  : member.layer_temperature;
}

/// Weighted by flow; in a set without any, all members count alike.
SetRelease trial_release(const BlendSet& set, double total_flow) {
  const bool flows = set.fraction > 0;
  SetRelease sum;
  for (const BlendMember& member : set.members) {
    const double weight = flows ? member.fraction() : 1.0;
    sum.temperature += weight * trial_temperature(member, total_flow);
    sum.elevation += weight * member.elevation();
  }
  const double total_weight = flows ? set.fraction : set.size();
  return {sum.temperature / total_weight, sum.elevation / total_weight};
}

/// What the two sets have to release to make up for the outlets that are not blended [deg C].
double goal_of_sets(const Blend& blend, double target) {
  if (blend.nonblended_fraction <= 0) return target;
  double nonblended_heat = 0;
  for (const BlendMember& member : blend.nonblended) {
    nonblended_heat += member.fraction() * trial_temperature(member, blend.total_flow);
  }
  return (target - nonblended_heat) / blend.blended_fraction();
}

class Iteration {
 public:
  Iteration(const BlendingGroup& group, Blend& blend)
      : blend_(blend),
        goal_(goal_of_sets(blend, group.target.temperature)),
        receiving_member_(group.group_even_split || blend.two.size() < 2 ? BlendSet::evenly : 0) {
    share_out(middle_share());
  }

  /// Moves on to the share of set one that would meet the goal if the sets kept their temperatures.
  void improve() {
    const SetRelease one = trial_release(blend_.one, blend_.total_flow);
    const SetRelease two = receiving_member_ == BlendSet::evenly
                               ? trial_release(blend_.two, blend_.total_flow)
                               : choose_receiving_member(one.temperature);
    share_out(best_share(one, two));
  }

  /// Takes the share for the case that temperatures do not decide.
  void fall_back() { share_out(blend_.same_priority ? middle_share() : most_share()); }

 private:
  // What the minimum flows leave open for set one.
  double least_share() const { return blend_.one.minimum_sum; }
  double most_share() const { return blend_.blended_fraction() - blend_.two.minimum_sum; }
  double middle_share() const { return least_share() + 0.5 * (most_share() - least_share()); }

  /// Gives set one its share and set two the rest. Each takes over what the other cannot carry.
  void share_out(double share) {
    BlendSet& one = blend_.one;
    BlendSet& two = blend_.two;
    one.fraction = std::min(share, one.capacity);
    two.fraction = blend_.blended_fraction() - one.fraction;
    if (two.fraction > two.capacity) {
      one.fraction = std::min(one.fraction + (two.fraction - two.capacity), one.capacity);
      two.fraction = two.capacity;
    }
    one.split(BlendSet::evenly);
    two.split(receiving_member_);
  }

  /// What set two would release if its member at this position took all of the free share.
  SetRelease trial_release_through(int position) const {
    const BlendSet& two = blend_.two;
    const BlendMember& member = two.members[position];
    if (two.fraction <= 0) return {member.layer_temperature, member.elevation()};
    two.split(position);
    return trial_release(two, blend_.total_flow);
  }

  /// Picks the member of set two that best offsets set one, and gives the release with it.
  SetRelease choose_receiving_member(double set_one_temperature) {
    const BlendSet& two = blend_.two;
    std::array<SetRelease, max_group_outlets> trials;
    for (int n = 0; n < two.size(); ++n) trials[n] = trial_release_through(n);

    const auto temperature = [&trials](int n) { return trials[n].temperature; };
    Extremes warmth = find_extremes(two.size(), temperature);
    if (temperature(warmth.highest) - temperature(warmth.lowest) <= temperature_resolution) {
      warmth = two.extreme_elevations();
    }
    const bool too_warm = set_one_temperature - temperature_resolution > goal_;
    const bool too_cold = set_one_temperature + temperature_resolution < goal_;
    receiving_member_ = too_warm ? warmth.lowest : too_cold ? warmth.highest : 0;
    return trials[receiving_member_];
  }

  double best_share(const SetRelease& one, const SetRelease& two) const {
    const double difference = one.temperature - two.temperature;
    const bool alike = std::abs(difference) < temperature_resolution;
    if (alike && !blend_.same_priority) return most_share();

    // Out of reach, the nearer set gets all it may. Of two alike, the higher counts as the warmer.
    const double lead = alike ? one.elevation - two.elevation : difference;
    if (std::max(one.temperature, two.temperature) < goal_) {
      return lead >= 0 ? most_share() : least_share();
    }
    if (std::min(one.temperature, two.temperature) > goal_) {
      return lead <= 0 ? most_share() : least_share();
    }
    if (alike) return middle_share();

    const double mixing = (goal_ - two.temperature) / difference * blend_.blended_fraction();
    return std::min(std::max(std::abs(mixing), least_share()), most_share());
  }

  Blend& blend_;
  double goal_;           ///< [deg C]
  int receiving_member_;  ///< of set two
};

/// The share of set one in the last three iterations.
struct ShareHistory {
  double current;
  double last = current;
  double next_to_last = current;

  void add(double share) { *this = {share, current, last}; }
  double change() const { return std::abs(current - last); }
  bool alternates() const { return (current - last) * (last - next_to_last) < 0; }
};

/// Each group is its own topic, so that one group that never settles does not hide another.
void warn_of_divergence(Model& model, const BlendingGroup& group, const ShareHistory& shares) {
  Record line;
  line.text("Flow fraction calculations not converging at day ").fixed(model.time.JDAY, 0, 3);
  line.text("  Current: ").fixed(shares.current, 0, 4);
  line.text(" Last: ").fixed(shares.last, 0, 4);
  line.text(" Next-to-last: ").fixed(shares.next_to_last, 0, 4);
  model.warnings.write_first_then_count(
      "Flow fraction calculations not converging in group " + std::to_string(group.number),
      model.time.JDAY, line.str());
}

}  // namespace

void iterate_blend_fractions(Model& model, const BlendingGroup& group, double tolerance,
                             Blend& blend) {
  const double free_share =
      blend.blended_fraction() - blend.one.minimum_sum - blend.two.minimum_sum;
  if (std::abs(free_share) <= least_free_share) {
    for (const BlendSet* set : {&blend.one, &blend.two}) {
      for (const BlendMember& member : set->members) member.fraction() = member.minimum_fraction;
    }
    return;
  }
  if (blend.exceeds(blend.one.capacity + blend.two.capacity)) {
    warn_of_group(model, group,
                  "Warning-- Total release flow rate may be decreased to comply with maximum flow "
                  "criteria for " +
                      outlet_word(group.kind) + "s in");
  }

  Iteration iteration(group, blend);
  ShareHistory shares{blend.one.fraction};
  for (int n = 0; n < max_iterations; ++n) {
    iteration.improve();
    shares.add(blend.one.fraction);
    if (shares.change() < tolerance || blend.total_flow == 0) return;
  }
  if (blend.total_flow < 0) return;
  warn_of_divergence(model, group, shares);
  if (shares.change() >= wide_swing && shares.alternates()) iteration.fall_back();
}

}  // namespace pelmaridon
