/*
 * Shares a set's part of the release among its members. The shares are written to the outlets' own
 * controls through `fraction()`, so even a const set changes the model. `split` first lets each
 * member take its wish up to its maximum, then sends what was refused round those with room left.
 */
#include "withdrawal/selective/blend_set.hpp"

#include <algorithm>

namespace pelmaridon {

double BlendMember::take(double wanted) const {
  fraction() = std::min(wanted, maximum_fraction);
  return wanted - fraction();
}

void BlendSet::clear() {
  members.clear();
  minimum_sum = capacity = fraction = 0;
}

void BlendSet::add(const BlendMember& member) {
  members.push_back(member);
  minimum_sum += member.minimum_fraction;
  capacity += member.maximum_fraction;
}

void BlendSet::scale_minima(double sum) {
  // Divides by the old sum, so that sum must not be 0 and may change only after the loop.
  for (BlendMember& member : members) member.minimum_fraction *= sum / minimum_sum;
  minimum_sum = sum;
}

Extremes BlendSet::extreme_elevations() const {
  return find_extremes(size(), [this](int n) { return members[n].elevation(); });
}

void BlendSet::split(int receiving_member) const {
  const double free_share = fraction - minimum_sum;
  double excess = 0;
  for (int n = 0; n < size(); ++n) {
    const BlendMember& member = members[n];
    double wanted = member.minimum_fraction;
    if (receiving_member == evenly) wanted += free_share / size();
    if (receiving_member == n) wanted += free_share;
    excess += member.take(wanted);
  }
  spread_excess(members, excess);
}

void spread_excess(std::span<const BlendMember> members, double excess) {
  const auto has_room = [](const BlendMember& m) { return m.fraction() < m.maximum_fraction; };
  // A pass that leaves some of the excess has filled at least one member.
  while (excess > 0) {
    const auto open_count = std::ranges::count_if(members, has_room);
    if (open_count == 0) return;
    const double share = excess / static_cast<double>(open_count);
    excess = 0;
    for (const BlendMember& member : members) {
      // With 0.3 to place and room for 0.1 and 0.5, each is offered 0.15; the first gives back
      // 0.05, which the second takes in the next pass.
      if (has_room(member)) excess += member.take(member.fraction() + share);
    }
  }
}

}  // namespace pelmaridon
