#pragma once

// A group blends between two sets of outlets. Every fraction here is a share of the whole release
// of the group.

#include <span>
#include <vector>

#include "withdrawal/selective/controls.hpp"

namespace pelmaridon {

/// A usable outlet of the group that is being updated.
struct BlendMember {
  const GroupOutlet* rules;
  ControlledOutlet outlet;
  double layer_temperature = 0;  ///< in front of it [deg C]
  double minimum_fraction = 0;
  double maximum_fraction = 1;

  double& fraction() const { return outlet.control().blend_fraction; }
  double elevation() const { return outlet.elevation(); }

  /// Sets its fraction as near to `wanted` as its maximum allows, and gives back the rest.
  double take(double wanted) const;
};

/// The positions, counted from 0, of the first of the highest and the first of the lowest values.
struct Extremes {
  int highest = 0;
  int lowest = 0;
};

Extremes find_extremes(int count, auto value_of) {
  Extremes found;
  for (int n = 1; n < count; ++n) {
    if (value_of(n) > value_of(found.highest)) found.highest = n;
    if (value_of(n) < value_of(found.lowest)) found.lowest = n;
  }
  return found;
}

/// Outlets that get one share of the release together.
struct BlendSet {
  /// In place of a receiving member: all take a like part of the share above their minima.
  static constexpr int evenly = -1;

  std::vector<BlendMember> members;
  double minimum_sum = 0;
  double capacity = 0;  ///< the sum of the maximum fractions
  double fraction = 0;

  int size() const { return static_cast<int>(members.size()); }

  void clear();
  void add(const BlendMember& member);

  /// Scales the minimum fractions of the members so that they add up to `sum`.
  void scale_minima(double sum);

  Extremes extreme_elevations() const;

  /// Gives every member its minimum, and the rest of `fraction` to the one at the position
  /// `receiving_member`. What a member cannot pass goes to the others, as far as they can.
  void split(int receiving_member) const;
};

/// Raises the fractions of the members that are under their maxima by like amounts, until the
/// excess is placed or all are full.
void spread_excess(std::span<const BlendMember> members, double excess);

}  // namespace pelmaridon
