/*
 * Works out which groups, temperature limbs and routines take part in one waterbody and gathers
 * them in a `Processes` record. The steps build on each other: the group lists are filled first,
 * temperature keys are then written into the listed groups, and the routines and flags are chosen
 * partly by which lists are empty. A group left out at the start therefore gets no key and cannot
 * bring in a routine. The columns of rates and cell factors are not set here.
 */
#include "kinetics/processes.hpp"

#include "kinetics/nutrient.hpp"
#include "kinetics/routines.hpp"
#include "model/rates_in_use.hpp"

namespace pelmaridon {
namespace {

/// Adds a group to those that are simulated.
template <class Member, class Parameters>
Member& enlist(std::vector<Member>& members, const List<Parameters>& family, int number) {
  Member& member = members.emplace_back();
  // The cast assigns only the coefficients, so the member's other fields keep their defaults until
  // they are set. The returned reference must be used before the next group is enlisted, since the
  // vector may then move its elements.
  static_cast<Parameters&>(member) = family(number);
  member.number = number;
  return member;
}

/// The groups of a family whose `constituents` are simulated.
template <class Member, class Parameters>
void select_carried(std::vector<Member>& members, const List<Parameters>& family,
                    Range constituents, const ConstituentState& state) {
  for (const int number : family.numbers()) {
    // Group numbers start at 1, so group 3 of a range whose first constituent is 10 has
    // constituent 12. Inactive groups leave no gap in the list: with only 1 and 3 active, the
    // second element has number 3, so a position must not be taken for a group number.
    const int constituent = constituents.first + number - 1;
    if (state.is_active(constituent)) enlist(members, family, number).constituent = constituent;
  }
}

void select_groups(Processes& processes, const Model& model, const Waterbody& waterbody) {
  const KineticGroups& groups = model.groups;
  const ConstituentLayout& layout = model.layout;
  const ConstituentState& state = model.constituents;
  select_carried(processes.generic, groups.generic, layout.generic, state);
  select_carried(processes.solids, groups.solids, layout.suspended_solids, state);
  select_carried(processes.cbod, groups.cbod, layout.cbod_carbon, state);
  select_carried(processes.algae, groups.algae, layout.algae, state);
  // Zooplankton needs both this switch and an active constituent. With the switch off the list
  // stays empty, which also keeps its routine out.
  if (model.options.zooplankton_active) {
    select_carried(processes.zooplankton, groups.zooplankton, layout.zooplankton, state);
  }
  // Attached plants have no constituent to test, so a switch of the waterbody selects them and
  // their `constituent` stays 0.
  for (const int number : groups.epiphyton.numbers()) {
    if (!waterbody.epiphyton(number).epiphyton_group_active) continue;
    enlist(processes.epiphyton, groups.epiphyton, number);
  }
  for (const int number : groups.macrophytes.numbers()) {
    if (!waterbody.macrophytes(number).macrophyte_group_on) continue;
    enlist(processes.macrophytes, groups.macrophytes, number);
  }
}

void select_limbs(Processes& processes, const Model& model, const Waterbody& waterbody) {
  // Only limbs that are used enter the responses; the others get a default key.
  const auto add_if = [&](bool used, const LogisticLimb& limb) {
    return used ? processes.responses.add(limb) : TemperatureResponses::Key{};
  };
  const WaterbodyKineticParameters& kinetics = waterbody.kinetics;
  processes.nitrification_limb =
      add_if(uses_nitrification(model, waterbody), rising_limb(kinetics.nitrification_limb));
  processes.denitrification_limb =
      add_if(uses_denitrification(model, waterbody), rising_limb(kinetics.denitrification_limb));
  processes.organic_decay_limb =
      add_if(uses_organic_decay(model, waterbody), rising_limb(kinetics.organic_decay_limb));
  processes.sediment_decay_limb = add_if(uses_sediment_decay(model, waterbody),
                                         rising_limb(waterbody.sediment.sediment_decay_limb));

  const auto add_curves = [&](auto& groups) {
    // The reference matters: the keys are written into the listed groups themselves, and a copy
    // would lose them. Each limb is decided apart, so a group may have a key for one and a default
    // for the other.
    for (auto& group : groups) {
      const LimbsInUse used = limbs_in_use(model, group);
      group.curve = {add_if(used.rising, rising_limb(group.temperature_curve.rising)),
                     add_if(used.falling, falling_limb(group.temperature_curve.falling))};
    }
  };
  add_curves(processes.algae);
  add_curves(processes.epiphyton);
  add_curves(processes.zooplankton);
  add_curves(processes.macrophytes);
}

void select_routines(Processes& processes, const Model& model, const Waterbody& waterbody) {
  const ConstituentLayout& layout = model.layout;
  const auto active = [&](int constituent) { return model.constituents.is_active(constituent); };
  const auto any_active = [&](const OrganicPools<int>& pools) {
    return active(pools.ldom) || active(pools.rdom) || active(pools.lpom) || active(pools.rpom);
  };
  // The list keeps the order of the calls below.
  const auto run_if = [&](bool needed, KineticRoutine routine) {
    if (needed) processes.routines.push_back(routine);
  };
  run_if(!processes.generic.empty(), generic_constituent_kinetics);
  run_if(!processes.solids.empty(), suspended_solids_kinetics);
  run_if(active(layout.phosphate_index), phosphate_kinetics);
  run_if(active(layout.ammonium_index), ammonium_kinetics);
  run_if(active(layout.nitrate_index), nitrate_kinetics);
  run_if(active(layout.dissolved_silica_index), dissolved_silica_kinetics);
  run_if(active(layout.particulate_silica_index), biogenic_silica_kinetics);
  run_if(active(layout.iron_index), iron_kinetics);
  // One active pool is enough, so the routine can run while other pools are inactive.
  run_if(any_active({layout.ldom_index, layout.rdom_index, layout.lpom_index, layout.rpom_index}),
         organic_matter_kinetics);
  run_if(!processes.cbod.empty(), cbod_kinetics);
  run_if(!processes.algae.empty(), algae_kinetics);
  run_if(active(layout.dissolved_oxygen_index), dissolved_oxygen_kinetics);
  run_if(!processes.zooplankton.empty(), zooplankton_kinetics);
  run_if(any_active(nutrients::phosphorus.pools(layout)), organic_phosphorus_kinetics);
  run_if(any_active(nutrients::nitrogen.pools(layout)), organic_nitrogen_kinetics);
  // This follows a switch of the waterbody, not an active constituent. Attached plants add no
  // routine to the list; they count through `bed_alive`.
  run_if(waterbody.kinetics.co2_computed, inorganic_carbon_kinetics);
}

}  // namespace

Processes select_processes(const Model& model, int JW) {
  const Waterbody& waterbody = model.waterbodies(JW);
  Processes processes;
  select_groups(processes, model, waterbody);
  select_limbs(processes, model, waterbody);
  select_routines(processes, model, waterbody);

  // This reads the group lists, so it must follow `select_groups`, and `rates_needed` in turn
  // includes it. One active epiphyton group thus makes rates needed even when `kinetics_active` is
  // false.
  processes.bed_alive = waterbody.sediment.sediment_on || !processes.epiphyton.empty() ||
                        !processes.macrophytes.empty();
  processes.rates_needed =
      model.options.kinetics_active || processes.bed_alive || waterbody.kinetics.co2_computed;
  return processes;
}

}  // namespace pelmaridon
