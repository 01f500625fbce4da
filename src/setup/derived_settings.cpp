/*
 * Turns the settings as read into the state that the run starts from. The topology is linked
 * first, then the grid is filled and the elevations of the outlets are remembered. After that the
 * switches are settled from the whole run down to the single waterbody: the list of active
 * constituents decides the run-wide options, and these in turn decide what each waterbody
 * simulates and prints. Most steps only switch things off, but some multiply or append in place,
 * so the whole is meant to run once for a model.
 */
#include "setup/derived_settings.hpp"

#include <algorithm>
#include <cmath>

#include "model/kinetic_flux_names.hpp"
#include "setup/topology.hpp"

namespace pelmaridon {
namespace {

// Can only switch off: something that was off stays off whatever the condition.
void keep_only_if(bool& on, bool condition) { on = on && condition; }

// Changes only the source and leaves the other fields of the initial value alone.
void keep_only_if(InitialValue& initial, bool condition) {
  if (!condition) initial.source = InitialValue::Source::none;
}

void complete_branch(Branch& branch, const ConstituentLayout& layout) {
  // The slope is a tangent, so it passes through the angle. A slope of 0.75 gives a sine of 0.6
  // and a cosine of 0.8.
  const double angle = std::atan(branch.branch_slope);
  branch.branch_slope_sine = std::sin(angle);
  branch.branch_slope_cosine = std::cos(angle);
  branch.branch_channel_slope_sine = std::sin(std::atan(branch.branch_channel_slope));

  branch.branch_outlet_count = branch.structure_count;
  for (OutletStructure& outlet : branch.outlets) outlet.release = make_release(layout);
}

void spread_over_segments(Model& model, const Waterbody& waterbody) {
  for (const int I : waterbody_segments(model, waterbody)) {
    // The heights are stored per waterbody but needed per segment, so each segment gets its own
    // copy of the column of layers.
    std::ranges::copy(waterbody.waterbody_layer_height, model.surface.H2.slice(I).begin());
    // Multiplies in place, so a second pass would apply the factor again: 2 with a multiplier of
    // 1.5 becomes 3, and then 4.5.
    model.sediment.SOD(I) *= waterbody.sediment.segment_rate_multiplier;
  }
  for (const int JB : waterbody.branches()) {
    // At an upstream head the wall function runs in the boundary segment too.
    for (const int I : model.branches(JB).all_segments_and_boundaries()) {
      model.turbulence.segment_wall_roughness_parameter(I) =
          waterbody.turbulence.wall_roughness_parameter;
    }
  }
}

void mark_blocked_cells(Grid& grid) {
  for (const BlockedCells& cells : grid.blocked_cells) {
    // Limits the block to the layers from 2 to the last but one. In a grid of 20 layers, a card
    // that asks for 1 to 25 marks 2 to 19.
    const Range layers{std::max(cells.blocked_cell_top_layer, 2),
                       std::min(cells.blocked_cell_bottom_layer, grid.shape.layers - 1)};
    for (const int K : layers) grid.blocked_cell(K, cells.blocked_cell_segment) = true;
  }
}

void complete_grid(Model& model) {
  for (Branch& branch : model.branches) complete_branch(branch, model.layout);
  for (const Waterbody& waterbody : model.waterbodies) spread_over_segments(model, waterbody);
  // Has to follow the loop above, which fills H2; copied earlier, H1 would miss the layer heights.
  model.surface.H1 = model.surface.H2;
  model.geometry.cell_width = model.geometry.saved_layer_width = model.geometry.geometry_width;
  mark_blocked_cells(model.grid);
}

// Clears the switches at their source, so the later steps that read them need no test of their own
// for water quality. The macrophyte switches, for instance, are what `drop_what_is_absent` uses to
// decide whether the run has macrophytes.
void switch_off_water_quality(Waterbody& waterbody) {
  waterbody.balance.mass_balance_on = false;
  waterbody.sediment.sediment_on = false;
  for (EpiphytonPresence& group : waterbody.epiphyton) group.epiphyton_group_active = false;
  for (MacrophytePresence& group : waterbody.macrophytes) group.macrophyte_group_on = false;
  for (InitialValue& initial : waterbody.initial.initial_constituent_concentration) {
    initial.source = InitialValue::Source::none;
  }

  WaterbodyOutputs& outputs = waterbody.outputs;
  outputs.kinetic_flux.on = false;
  // Stays empty afterwards, because `derive_output_lists` returns at once when water quality is
  // off.
  outputs.kinetic_flux_output_list.clear();
}

void switch_off_water_quality(Model& model) {
  GridDimensions& size = model.dimensions;
  // Only the counts go to zero; the lists of groups keep their elements. Loops over
  // `groups.algae.numbers()` therefore still visit every group, as `derive_group_switches` does.
  size.suspended_solids_group_count = size.algal_group_count = 0;
  size.epiphyton_group_count = size.cbod_group_count = 0;
  for (SolidsGroupParameters& solids : model.groups.solids) {
    solids.suspended_solids_resuspension_on = false;
  }

  for (Waterbody& waterbody : model.waterbodies) switch_off_water_quality(waterbody);
  for (Tributary& tributary : model.tributaries) tributary.files.constituent_list.clear();
  for (Branch& branch : model.branches) {
    branch.inputs.inflow_files.constituent_list.clear();
    branch.inputs.distributed_tributary_files.constituent_list.clear();
    branch.inputs.precipitation_files.constituent_list.clear();
  }
}

/// What follows for the whole run from the list of simulated constituents.
void derive_constituent_switches(Model& model) {
  const ConstituentLayout& layout = model.layout;
  const ConstituentState& state = model.constituents;
  const auto any_active = [&state](Range range) {
    return std::ranges::any_of(state.active_constituent_list,
                               [range](int constituent) { return range.contains(constituent); });
  };

  Options& options = model.options;
  // The range runs from the first suspended solids group to the last constituent, so constituents
  // with lower numbers do not start the kinetics by themselves. If the solids began at 5, an
  // active list of {1, 3} would leave them off and {1, 7} would turn them on.
  options.kinetics_active = any_active({layout.suspended_solids.first, layout.constituent_count});
  options.suspended_solids_active = any_active(layout.suspended_solids);
  options.oxygen_active = state.is_active(layout.dissolved_oxygen_index);
  options.phosphorus_active = state.is_active(layout.phosphate_index);
  // Either of the two forms is enough.
  options.nitrogen_active =
      state.is_active(layout.ammonium_index) || state.is_active(layout.nitrate_index);
  options.silica_active = state.is_active(layout.dissolved_silica_index);
  // The first group decides for all.
  options.zooplankton_active =
      !layout.zooplankton.empty() && state.is_active(layout.zooplankton.first);

  // Aeration and the gas exchange at gates and spillways act on oxygen, so they come after
  // `oxygen_active` has been set above.
  keep_only_if(options.aeration_on, options.oxygen_active);
  for (Gate& gate : model.structures.gates) keep_only_if(gate.gas.gas_on, options.oxygen_active);
  for (Spillway& spillway : model.structures.spillways) {
    keep_only_if(spillway.gas.gas_on, options.oxygen_active);
  }
}

void derive_group_switches(KineticGroups& groups, const ConstituentLayout& layout,
                           const ConstituentState& state) {
  for (const int group : groups.algae.numbers()) {
    AlgalGroupParameters& algae = groups.algae(group);
    algae.algal_group_active = state.is_active(layout.algal_index(group));
    // The limits were switched on for all groups alike when the card was read; here they remain
    // only for the groups that are simulated.
    keep_only_if(algae.algal_limits_on, algae.algal_group_active);
  }
  for (const int group : groups.cbod.numbers()) {
    CbodGroupParameters& cbod = groups.cbod(group);
    cbod.cbod_group_active = state.is_active(layout.cbod_index(group));
    // The phosphorus and nitrogen of a CBOD group are constituents with numbers of their own, so
    // each can be active or not independently of the group.
    cbod.cbod_p_active = state.is_active(layout.cbod_phosphorus_index(group));
    cbod.cbod_n_active = state.is_active(layout.cbod_nitrogen_index(group));
  }
}

void derive_physical_switches(Waterbody& waterbody, const ConstituentState& state,
                              Options& options) {
  EquationOfState& water = waterbody.equation_of_state;
  // Without simulated dissolved solids there is no concentration for the density to depend on,
  // whatever the card asked for.
  if (!state.is_active(ConstituentLayout::dissolved_solids_index)) {
    water.dissolved = DissolvedMatter::ignored;
  }
  // Needs `derive_constituent_switches` to have run, as that sets the option.
  water.suspended_solids_active = options.suspended_solids_active;

  keep_only_if(waterbody.ice.detailed_ice_on, waterbody.ice.waterbody_ice_computation);
  // Only ever raised here, so one waterbody with ice is enough for the run and a later one without
  // ice does not undo it.
  if (waterbody.ice.waterbody_ice_computation) options.ice_active = true;

  // A measured extinction has the particles in it already.
  LightParameters& light = waterbody.light;
  if (light.extinction_input_on) light.solids_extinction = light.organic_extinction = 0;
}

/// What is not simulated is not printed, and has no block in the profile files.
void drop_what_is_absent(Waterbody& waterbody, const ConstituentState& state, Options& options) {
  List<InitialValue>& concentrations = waterbody.initial.initial_constituent_concentration;
  for (const int constituent : concentrations.numbers()) {
    InitialValue& initial = concentrations(constituent);
    // A uniform value is kept even for a constituent that is not active, while the other sources
    // are dropped. With water quality off nothing is kept, since `switch_off_water_quality` has
    // already set the source to none.
    keep_only_if(initial,
                 state.is_active(constituent) || initial.source == InitialValue::Source::uniform);
  }
  keep_only_if(waterbody.initial.initial_sediment, waterbody.sediment.sediment_on);
  keep_only_if(waterbody.outputs.sediment_output_on, waterbody.sediment.sediment_on);

  for (EpiphytonPresence& group : waterbody.epiphyton) {
    keep_only_if(group.initial_epiphyton, group.epiphyton_group_active);
    keep_only_if(group.epiphyton_output_switch, group.epiphyton_group_active);
  }
  for (MacrophytePresence& group : waterbody.macrophytes) {
    keep_only_if(group.macrophyte_output_on, group.macrophyte_group_on);
    // Relies on the group switches being final, because `derive_settings` reserves the macrophyte
    // state on the strength of this option.
    if (group.macrophyte_group_on) options.macrophytes_active = true;
  }
}

/// The switches themselves stay as read, which is how the header of a profile file shows them.
void derive_output_lists(Waterbody& waterbody, Options& options) {
  if (!options.constituents_active) return;
  WaterbodyOutputs& outputs = waterbody.outputs;
  for (const int variable : one_to(derived_constituent_count)) {
    if (!outputs.derived_output_switch(variable)) continue;
    // Appends the variable numbers in ascending order to whatever the list holds, so a second call
    // would enter each of them twice.
    outputs.derived_output_list.push_back(variable);
    options.derived_output_active = true;
  }
  waterbody.kinetics.co2_computed = outputs.derived_output_switch(derived::pH);
  // Printing pH brings the CO2 gas exchange along: a waterbody that selected fluxes 3 and 8 gets
  // it as a third entry, without having asked for it on the flux card.
  if (waterbody.kinetics.co2_computed) {
    outputs.kinetic_flux_output_list.push_back(flux::co2_gas_exchange);
  }
}

/// Selective withdrawal moves outlets, and a restart file brings them back where they stood.
void remember_card_elevations(Model& model) {
  for (Branch& branch : model.branches) {
    for (OutletStructure& outlet : branch.outlets) {
      outlet.control.card_elevation = outlet.structure_elevation;
    }
  }
  for (Withdrawal& withdrawal : model.withdrawals) {
    withdrawal.control.card_elevation = withdrawal.withdrawal_elevation;
  }
}

}  // namespace

// The order matters. The switches for water quality are cleared before anything is derived from
// them, and the run-wide options are set before the loop over the waterbodies reads them. It
// should run once only, as the sediment oxygen demand is scaled and the output lists are extended
// in place.
void derive_settings(Model& model) {
  link_topology(model);
  complete_grid(model);
  remember_card_elevations(model);

  Options& options = model.options;
  if (!options.constituents_active) switch_off_water_quality(model);
  derive_constituent_switches(model);
  derive_group_switches(model.groups, model.layout, model.constituents);
  for (Waterbody& waterbody : model.waterbodies) {
    derive_physical_switches(waterbody, model.constituents, options);
    drop_what_is_absent(waterbody, model.constituents, options);
    derive_output_lists(waterbody, options);
  }
  // Comes after the loop, which raises the option as soon as one waterbody has a macrophyte group
  // on. Without such a group the state is not built.
  if (options.macrophytes_active) {
    model.macrophytes = {model.dimensions.shape(), model.dimensions.macrophyte_group_count};
  }
}

}  // namespace pelmaridon
