#include "withdrawal/selective/blend_set.hpp"

#include <algorithm>

namespace pelmaridon {
namespace {

constexpr double negligible_fraction = 1.0e-5;

}  // namespace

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
  for (BlendMember& member : members) member.minimum_fraction *= sum / minimum_sum;
  minimum_sum = sum;
}

Extremes BlendSet::extreme_elevations() const {
  return find_extremes(size(), [this](int n) { return members[n].elevation(); });
}

void BlendSet::split(int receiving_member) const {
  const double free_share = fraction - minimum_sum;
  double excess = 0;
  int open_count = size();
  for (int n = 0; n < size(); ++n) {
    const BlendMember& member = members[n];
    double wanted = member.minimum_fraction;
    if (receiving_member == evenly) wanted += free_share / size();
    if (receiving_member == n) wanted += free_share;

    member.fraction() = std::min(wanted, member.maximum_fraction);
    if (wanted > member.maximum_fraction) {
      excess += wanted - member.maximum_fraction;
      --open_count;
    }
  }
  spread_excess(members, excess, open_count, size(), negligible_fraction);
}

void spread_excess(std::span<const BlendMember> members, double excess, int open_count, int passes,
                   double negligible) {
  for (int pass = 0; pass < passes && open_count > 0 && excess > negligible; ++pass) {
    const double share = excess / open_count;
    for (const BlendMember& member : members) {
      const double room = member.maximum_fraction - member.fraction();
      if (room <= negligible_fraction) continue;
      if (member.fraction() + share > member.maximum_fraction) {
        member.fraction() = member.maximum_fraction;
        excess -= room;
        --open_count;
      } else {
        member.fraction() += share;
        excess -= share;
      }
    }
  }
}

}  // namespace pelmaridon
