#pragma once

#include <string>
#include <vector>

#include "withdrawal/selective/blend_set.hpp"

namespace pelmaridon {

/// The roles of a group's outlets in one update. It outlasts that only to keep its storage.
struct Blend {
  double total_flow = 0;  ///< of the group's input series [m3/s]
  std::vector<BlendMember> usable;

  std::vector<BlendMember> nonblended;  ///< their fractions are settled
  double nonblended_fraction = 0;

  BlendSet one;
  BlendSet two;
  bool same_priority = false;  ///< otherwise set one is preferred

  /// The share that is left for the two sets.
  double blended_fraction() const { return 1.0 - nonblended_fraction; }

  /// Whether that share is more than `capacity`, and not by rounding alone.
  bool exceeds(double capacity) const { return blended_fraction() > capacity + 1.0e-12; }
};

/// "structure" or "withdrawal", for messages.
std::string outlet_word(OutletKind kind);

/// Writes a warning that begins with `text` and goes on to name the group and the day.
void warn_of_group(Model& model, const BlendingGroup& group, const std::string& text);

}  // namespace pelmaridon
