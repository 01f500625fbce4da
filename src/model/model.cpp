/*
 * Builds a model whose lists and fields have the sizes that the grid dimensions and the
 * constituent layout call for, before any input is put into it. Dimensions and layout come first,
 * since the lists and fields take their lengths from them. The fields that exist for the active
 * constituents start with none and are built anew when the active list is known. Two lookups
 * follow: the branch of a segment, and an output variable by its number.
 */
#include "model/model.hpp"

#include <array>

namespace pelmaridon {
namespace {

// The pattern for the entries of the waterbody list. What depends on the run's dimensions is sized
// here; the rest keeps its default.
Waterbody make_waterbody(const GridDimensions& dimensions, int constituents) {
  Waterbody waterbody;
  waterbody.waterbody_layer_height = PerLayer(dimensions.layer_count);
  waterbody.epiphyton = List<EpiphytonPresence>(dimensions.epiphyton_group_count);
  waterbody.macrophytes = List<MacrophytePresence>(dimensions.macrophyte_group_count);
  waterbody.initial.initial_constituent_concentration = List<InitialValue>(constituents);
  waterbody.outputs.constituent_output_switch = Array<bool, 1>(constituents);
  waterbody.outputs.constituent_output_word = List<std::string>(constituents, "     OFF");
  return waterbody;
}

BranchEnd make_branch_end(int layers, int constituents) {
  BranchEnd end;
  // The assignments run from right to left, so one array of layers gives all five their length.
  end.temperature = end.layer_flow = end.heat_flux = end.layer_volume = end.layer_energy =
      PerLayer(layers);
  end.concentration = end.mass_flux = end.layer_mass = Array<double, 2>(layers, constituents);
  return end;
}

Branch make_branch(const GridDimensions& dimensions, int constituents) {
  // One array with a place for each constituent serves as the pattern for all the concentrations
  // and mass sums below.
  const PerConstituent zeros(constituents);
  Branch branch;
  branch.upstream = branch.downstream = make_branch_end(dimensions.layer_count, constituents);

  BranchBoundaryInputs& inputs = branch.inputs;
  inputs.inflow_specified.concentration = inputs.CDT = inputs.precipitation_concentration = zeros;

  BranchFlowState& flows = branch.flows;
  flows.joined_inflow.concentration = flows.outflow.concentration = flows.CIN = zeros;
  flows.branch_inflow_layer_fraction = flows.QOUT = flows.released_layer_flow =
      PerLayer(dimensions.layer_count);

  MassBalance& masses = branch.masses;
  masses.CMBRS = masses.CMBRT = zeros;
  // These two count macrophyte groups, not constituents, so `zeros` would have the wrong length.
  masses.MACMBRS = masses.MACMBRT = Array<double, 1>(dimensions.macrophyte_group_count);
  return branch;
}

// Only zooplankton needs a pattern, as its preferences are arrays. With 4 algal and 3 zooplankton
// groups, each grazer gets 4 preferences for algae and 3 for zooplankton, its own group included.
KineticGroups make_groups(const GridDimensions& dimensions) {
  ZooplanktonParameters grazer;
  grazer.zooplankton_algae_preference = Array<double, 1>(dimensions.algal_group_count);
  grazer.zooplankton_zooplankton_preference = Array<double, 1>(dimensions.zooplankton_group_count);
  return {
      .generic = List<GenericConstituentParameters>(dimensions.generic_constituent_count),
      .solids = List<SolidsGroupParameters>(dimensions.suspended_solids_group_count),
      .cbod = List<CbodGroupParameters>(dimensions.cbod_group_count),
      .algae = List<AlgalGroupParameters>(dimensions.algal_group_count),
      .epiphyton = List<EpiphytonGroupParameters>(dimensions.epiphyton_group_count),
      .zooplankton = List<ZooplanktonParameters>(dimensions.zooplankton_group_count, grazer),
      .macrophytes = List<MacrophyteParameters>(dimensions.macrophyte_group_count),
  };
}

// Reads the dimensions and the layout from the model, so both must be set before the call.
void make_lists(Model& model) {
  const GridDimensions& dimensions = model.dimensions;
  const int constituents = model.layout.constituent_count;

  model.waterbodies = List(dimensions.waterbody_count, make_waterbody(dimensions, constituents));
  model.branches = List(dimensions.branch_count, make_branch(dimensions, constituents));

  Tributary tributary;
  tributary.CTR = PerConstituent(constituents);
  tributary.tributary_layer_fraction = PerLayer(dimensions.layer_count);
  // Sized by the largest number of entries, not by `tributary_count`, which is only where the
  // step's count starts.
  model.tributaries = List(dimensions.max_tributary_entries(), tributary);

  Withdrawal withdrawal;
  withdrawal.QSW = PerLayer(dimensions.layer_count);
  withdrawal.release = make_release(model.layout);
  model.withdrawals = List(dimensions.max_withdrawal_entries(), withdrawal);

  model.structures = {
      .spillways = List<Spillway>(dimensions.spillway_count),
      .pumps = List<Pump>(dimensions.pump_count),
      .pipes = List<Pipe>(dimensions.pipe_count),
      .gates = List<Gate>(dimensions.gate_count),
  };
  model.groups = make_groups(dimensions);
  model.labels.constituents = List<ConstituentLabels>(constituents);
}

}  // namespace

Model make_model(const GridDimensions& dimensions) {
  Model model;
  model.dimensions = dimensions;
  // The step counts are set in the model's own copy; the caller's dimensions stay as they are.
  model.dimensions.step_tributary_count = dimensions.tributary_count;
  model.dimensions.step_withdrawal_count = dimensions.withdrawal_count;
  model.layout = lay_out_constituents(dimensions);
  make_lists(model);

  const GridShape shape = dimensions.shape();
  // The shape is the first member, and the fields declared after it size themselves from it
  // through their `{shape}` initializers. A new field with such an initializer needs no line here.
  model.grid = {shape};
  model.geometry = {shape};
  model.surface = {shape};
  model.hydro = {shape};
  model.flow_check = {shape};
  model.wind = {shape};
  model.turbulence = {shape};
  model.heat = {shape};
  model.surface_flows = {shape};
  model.sediment = {shape};
  model.habitat_species_index = PerCell(shape);
  model.habitat_species_index.fill(no_habitat_index);
  // Without epiphyton groups the state still gets one, so 0 becomes 1 while 3 stays 3.
  model.epiphyton = {shape, std::max(1, dimensions.epiphyton_group_count)};

  model.constituents.constituent_concentration =
      PerCellAndGroup(shape.layers, shape.segments, model.layout.constituent_count);
  model.constituents.derived_constituents =
      PerCellAndGroup(shape.layers, shape.segments, derived_constituent_count);
  model.constituents.algal_limitations = {shape, dimensions.algal_group_count};
  model.constituents.reaeration_coefficient = PerSegment(shape);
  activate_constituents(model, {});
  return model;
}

// Replaces the four fields and clears the loaded layers, so whatever they held is lost;
// `constituent_concentration`, which covers all constituents, is not touched.
void activate_constituents(Model& model, std::vector<int> constituents) {
  ConstituentState& state = model.constituents;
  state.start_concentration = state.solved_concentration = state.external_source_sink =
      state.kinetic_source_sink =
          ConstituentField(model.dimensions.shape(), model.layout.constituent_count, constituents);
  // Must come after the fields are built, because the move takes the list away from
  // `constituents`.
  state.active_constituent_list = std::move(constituents);
  // The extra entry lets a segment's number serve as the index up to the last segment.
  state.loaded_layers.assign(static_cast<std::size_t>(model.dimensions.shape().segments) + 1, {});
}

Release make_release(const ConstituentLayout& layout) {
  return {.concentration = PerConstituent(layout.constituent_count)};
}

// Searches the branches in order and returns the first that contains the segment, or 0 when none
// does.
int branch_of_segment(const List<Branch>& branches, int segment) {
  for (const int JB : branches.numbers()) {
    if (branches(JB).all_segments().contains(segment)) return JB;
  }
  return 0;
}

// The reference points into the model, so it shows later changes and must not outlive it.
const PerCell& hydrodynamic_variable(const Model& model, int number) {
  const HydrodynamicVariables& hydro = model.hydro;
  // The order sets the numbers: 4 reads entry 3, `T2`. The addresses belong to the model passed
  // in, so the table is made at each call.
  const std::array<const PerCell*, hydrodynamic_variable_count> variables{
      &hydro.time_step_limit_count,
      &hydro.U,
      &hydro.W,
      &model.heat.T2,
      &hydro.RHO,
      &model.turbulence.vertical_eddy_viscosity,
      &model.turbulence.vertical_shear_squared,
      &hydro.top_shear_stress,
      &hydro.bottom_shear_stress,
      &hydro.horizontal_momentum_advection,
      &hydro.horizontal_momentum_diffusion,
      &hydro.horizontal_density_gradient,
      &hydro.vertical_momentum_advection,
      &hydro.horizontal_pressure_gradient,
      &hydro.slope_gravity_term,
  };
  // A number of 0 or above the count makes `at` throw `std::out_of_range`.
  return *variables.at(number - 1);
}

}  // namespace pelmaridon
