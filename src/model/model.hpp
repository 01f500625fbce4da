#pragma once

#include <vector>

#include "model/aerators.hpp"
#include "model/branch.hpp"
#include "model/calendar.hpp"
#include "model/constants.hpp"
#include "model/dimensions.hpp"
#include "model/envrprf_state.hpp"
#include "model/flow_state.hpp"
#include "model/grid.hpp"
#include "model/heat_state.hpp"
#include "model/options.hpp"
#include "model/quality_state.hpp"
#include "model/selective_state.hpp"
#include "model/structures.hpp"
#include "model/time_control.hpp"
#include "model/warnings.hpp"
#include "model/waterbody.hpp"

namespace pelmaridon {

/// Everything that the stages of a run share.
struct Model {
  GridDimensions dimensions;
  ConstituentLayout layout;
  Options options;
  InputFileNames files;

  TimeControl time;
  TimeStepSchedule step_schedule;
  Calendar calendar;

  List<Waterbody> waterbodies;
  List<Branch> branches;
  List<Tributary> tributaries;   ///< with room for one more entry for each structure
  List<Withdrawal> withdrawals;  ///< likewise
  HydraulicStructures structures;
  SelectiveClocks selective;

  Grid grid;
  CellGeometry geometry;
  WaterSurface surface;

  HydrodynamicVariables hydro;
  SegmentFlowCheck flow_check;
  SurfaceWindField wind;
  TurbulenceState turbulence;
  HeatState heat;
  SurfaceFlows surface_flows;

  KineticGroups groups;
  ConstituentState constituents;
  KineticFluxes fluxes;
  SedimentCompartment sediment;
  EpiphytonState epiphyton;
  MacrophyteState macrophytes;
  Aeration aeration;

  GlobalOutputSchedules outputs;
  OutputLabels labels;
  PerCell habitat_species_index;  ///< the first species that a cell suits, as of the last analysis
  EnvrprfState envrprf;
  RunStatistics statistics;
  Warnings warnings;

  /// The entries in force in this step.
  auto step_tributaries() { return tributaries.first(dimensions.step_tributary_count); }
  auto step_tributaries() const { return tributaries.first(dimensions.step_tributary_count); }
  auto step_withdrawals() { return withdrawals.first(dimensions.step_withdrawal_count); }
  auto step_withdrawals() const { return withdrawals.first(dimensions.step_withdrawal_count); }

  /// Whether the run goes on from a restart file written after a step. One written before the
  /// first step, as by a stop during the start, holds the very start, and its run goes on as a
  /// fresh one would.
  [[nodiscard]] bool restarted_after_a_step() const {
    return options.restart_input_on && !time.before_first_step();
  }
};

/// A model of the given size, with every value at its default. Branches have no outlets yet, no
/// constituent is active, and neither macrophytes nor kinetic fluxes have storage.
Model make_model(const GridDimensions& dimensions);

/// Says which constituents are simulated, in rising order, and gives them their storage.
void activate_constituents(Model& model, std::vector<int> constituents);

/// Storage for the release of one outlet.
Release make_release(const ConstituentLayout& layout);

/// The first branch that has `segment` among its own, active or dry; 0 when there is none.
int branch_of_segment(const List<Branch>& branches, int segment);

/// Variable 1 to 15 of the first part of the name table.
const PerCell& hydrodynamic_variable(const Model& model, int number);

}  // namespace pelmaridon
