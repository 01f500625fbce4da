/*
 * Pairs each test of a coefficient with a predicate on the whole model that tells whether the run
 * uses the value, and hands both to `Row::require_if_used`. The predicates read switches, some of
 * which are settled only in `derive_settings`, so they take a Model instead of a ready answer.
 * Several of them hold references to the parameters they ask about, which must stay in place for
 * as long as the predicate may be called. The `*_limbs` functions settle the same question for
 * temperature curves and give an empty LimbsInUse for a group that is not simulated.
 */
#include "setup/coefficient_checks.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace pelmaridon {
namespace {

constexpr std::string_view not_zero = "must not be 0";

bool in_some_waterbody(const Model& model, auto condition) {
  return std::ranges::any_of(model.waterbodies, condition);
}

/// Plants start from their initial concentration or from a restart file; from nothing, none grow.
bool has_plants(const Model& model, const Waterbody& waterbody, int group) {
  // With the restart option on, a concentration of 0 still counts as plants, because the restart
  // file may hold some.
  const MacrophytePresence& presence = waterbody.macrophytes(group);
  return presence.macrophyte_group_on &&
         (presence.macrophyte_initial_concentration != 0 || model.options.restart_input_on);
}

}  // namespace

Row check_limb(Row row, const TemperatureLimb& limb, UseOfValue used) {
  // Fractions of 0.1 and 0.98 give 0.98 * 0.9 / (0.1 * 0.02) = 441, whose logarithm is finite. A
  // fraction of exactly 0 or 1 makes the ratio zero, infinite or NaN, and `isfinite` then refuses
  // the limb without a separate test for each case.
  const double odds_ratio = limb.upper_fraction * (1.0 - limb.lower_fraction) /
                            (limb.lower_fraction * (1.0 - limb.upper_fraction));
  const bool defined =
      limb.lower_temperature != limb.upper_temperature && std::isfinite(std::log(odds_ratio));
  return row.require_if_used(defined, std::move(used),
                             "completes no temperature curve: the two temperatures of a limb must "
                             "differ, and its two fractions must lie between 0 and 1");
}

Row check_temperature_coefficient(Row row, const GenericConstituentParameters& generic,
                                  int constituent) {
  // Either order of decay is enough to need the coefficient. Zero passes the test below, unlike
  // for CBOD, where the value must be above 0.
  const auto decays = [&generic, constituent](const Model& model) {
    return model.constituents.is_active(constituent) &&
           (generic.generic_zero_order_decay != 0 || generic.generic_first_order_decay != 0);
  };
  return row.require_if_used(generic.generic_temperature_coefficient >= 0, decays,
                             "must not be negative");
}

Row check_temperature_coefficient(Row row, const CbodGroupParameters& cbod) {
  const auto decays = [&cbod](const Model& model) { return uses_cbod_decay(model, cbod); };
  return row.require_if_used(cbod.cbod_temperature_coefficient > 0, decays, "must be above 0");
}

Row check_chlorophyll_ratio(Row row, const AlgalGroupParameters& algae) {
  const auto reported = [&algae](const Model& model) {
    const bool printed = in_some_waterbody(model, [](const Waterbody& waterbody) {
      return waterbody.outputs.derived_output_switch(derived::chlorophyll_a);
    });
    // `algal_group_active` takes its value from the active constituents in
    // `derive_group_switches`, so the predicate answers correctly only after that.
    return algae.algal_group_active && (printed || model.options.habitat_on);
  };
  return row.require_if_used(algae.algal_chlorophyll_ratio != 0, reported, not_zero);
}

/// It turns the CBOD that settles into organic sediment.
Row check_organic_oxygen_ratio(Row row, const Waterbody& waterbody) {
  // One active CBOD group with a positive settling velocity is enough, but the sediment switch has
  // to be on in this same waterbody.
  const auto cbod_settles = [&waterbody](const Model& model) {
    return waterbody.sediment.sediment_on &&
           std::ranges::any_of(model.groups.cbod, [](const CbodGroupParameters& cbod) {
             return cbod.cbod_group_active && cbod.cbod_settling_velocity > 0;
           });
  };
  return row.require_if_used(waterbody.kinetics.organic_oxygen_ratio != 0, cbod_settles, not_zero);
}

Row check_tissue_density(Row row, const MacrophyteParameters& plant, int group) {
  const auto takes_room = [group](const Model& model) {
    return in_some_waterbody(model,
                             [&](const Waterbody& w) { return has_plants(model, w, group); });
  };
  return row.require_if_used(plant.macrophyte_tissue_density != 0, takes_room, not_zero);
}

Row check_frontal_divisor(Row row, const MacrophyteParameters& plant, int group) {
  const auto drags = [&plant, group](const Model& model) {
    // If either factor is 0 the product is 0 and the divisor is not needed. Plants and Manning
    // friction must also meet in one waterbody: plants in the first and Manning friction only in
    // the second do not count.
    return plant.macrophyte_drag_coefficient * plant.macrophyte_frontal_factor != 0 &&
           in_some_waterbody(model, [&](const Waterbody& w) {
             return has_plants(model, w, group) && w.manning_friction;
           });
  };
  return row.require_if_used(plant.macrophyte_frontal_divisor != 0, drags, not_zero);
}

LimbsInUse algal_limbs(const Model& model, int group) {
  const AlgalGroupParameters& algae = model.groups.algae(group);
  return algae.algal_group_active ? limbs_in_use(model, algae) : LimbsInUse{};
}

// The switch of an epiphyton group belongs to the waterbody while its coefficients are shared, so
// one waterbody that has the group on is enough.
LimbsInUse epiphyton_limbs(const Model& model, int group) {
  const bool simulated = in_some_waterbody(
      model, [group](const Waterbody& w) { return w.epiphyton(group).epiphyton_group_active; });
  return simulated ? limbs_in_use(model, model.groups.epiphyton(group)) : LimbsInUse{};
}

LimbsInUse zooplankton_limbs(const Model& model, int group) {
  // The run-wide switch follows the first zooplankton group. With group 1 inactive and group 2
  // active, group 2 therefore needs no limbs either.
  const bool simulated = model.options.zooplankton_active &&
                         model.constituents.is_active(model.layout.zooplankton_index(group));
  return simulated ? limbs_in_use(model, model.groups.zooplankton(group)) : LimbsInUse{};
}

// Goes by the switch alone and not by `has_plants`, so a group that is on but starts from nothing
// still has its limbs checked.
LimbsInUse macrophyte_limbs(const Model& model, int group) {
  const bool simulated = in_some_waterbody(
      model, [group](const Waterbody& w) { return w.macrophytes(group).macrophyte_group_on; });
  return simulated ? limbs_in_use(model, model.groups.macrophytes(group)) : LimbsInUse{};
}

}  // namespace pelmaridon
