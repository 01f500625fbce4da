/*
 * Numbers the constituents with one running counter, from which a single constituent takes the
 * next index and a family a block of consecutive ones. The order of the initialisers is therefore
 * the numbering: moving an entry renumbers those after it.
 */
#include "model/dimensions.hpp"

namespace pelmaridon {

ConstituentLayout lay_out_constituents(const GridDimensions& dimensions) {
  // Index 1 is already taken. With 2 generic groups and 1 solids group, these get 2 to 3 and 4,
  // and phosphate gets 5.
  int last = ConstituentLayout::dissolved_solids_index;
  const auto single = [&last] { return ++last; };
  const auto family = [&last](int groups) {
    last += groups;
    // A family without groups yields an empty range, its first index one above its last, and uses
    // up no index.
    return Range{last - groups + 1, last};
  };
  // A braced list is evaluated from left to right.
  return {
      .generic = family(dimensions.generic_constituent_count),
      .suspended_solids = family(dimensions.suspended_solids_group_count),
      .phosphate_index = single(),
      .ammonium_index = single(),
      .nitrate_index = single(),
      .dissolved_silica_index = single(),
      .particulate_silica_index = single(),
      .iron_index = single(),
      .ldom_index = single(),
      .rdom_index = single(),
      .lpom_index = single(),
      .rpom_index = single(),
      .cbod_carbon = family(dimensions.cbod_group_count),
      .cbod_phosphorus = family(dimensions.cbod_group_count),
      .cbod_nitrogen = family(dimensions.cbod_group_count),
      .algae = family(dimensions.algal_group_count),
      .dissolved_oxygen_index = single(),
      .tic_index = single(),
      .alkalinity_index = single(),
      .zooplankton = family(dimensions.zooplankton_group_count),
      .ldom_p_index = single(),
      .rdom_p_index = single(),
      .lpom_p_index = single(),
      .rpom_p_index = single(),
      .ldom_n_index = single(),
      .rdom_n_index = single(),
      .lpom_n_index = single(),
      .rpom_n_index = single(),
      .constituent_count = last,
  };
}

}  // namespace pelmaridon
