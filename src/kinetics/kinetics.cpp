/*
 * Drives the water quality of the model, branch by branch and column by column. The constructor
 * selects the processes of the waterbodies and computes the first rates; from then on `react`
 * moves the state forward, and between two updates it goes on with the rates kept in `lasting`. In
 * an update the rates come first, then reaeration, then the routines and last the pH speciation.
 * Processes and scratch storage are shared from one column to the next, so what a visit leaves
 * there serves its own column.
 */
#include "kinetics/kinetics.hpp"

#include "kinetics/carbonate.hpp"
#include "kinetics/cell_factors.hpp"
#include "kinetics/derived_constituents.hpp"
#include "kinetics/epiphyton.hpp"
#include "kinetics/flux_integrals.hpp"
#include "kinetics/light.hpp"
#include "kinetics/macrophyte_growth.hpp"
#include "kinetics/macrophyte_rates.hpp"
#include "kinetics/plankton.hpp"
#include "kinetics/reaeration.hpp"
#include "kinetics/sediments.hpp"

namespace pelmaridon {
namespace {

/// How fast everything in a column happens, at its present temperatures and concentrations.
void kinetic_rates(Model& model, WaterColumn& column, Processes& processes, LastingRates& lasting) {
  // Temperature multipliers and cell factors must precede the rates: the macrophyte rates, for
  // one, read both from `processes`.
  processes.responses.temperature_rate_multipliers(column);
  compute_cell_factors(column, processes, lasting);

  const Column extinction = column.of(model.heat.EXT);
  // Starts the extinction afresh. The macrophytes add their shade to it in place, so without this
  // store it would pile up from one update to the next.
  column.store(extinction, open_water_extinction(column, processes));
  add_macrophyte_shade(column, processes, extinction, lasting.macrophytes);

  compute_zooplankton_rates(column, processes);
  compute_algal_rates(column, processes, lasting, model.constituents.algal_limitations);
  // Needs the light in the plant columns, which `add_macrophyte_shade` has just computed for this
  // segment.
  compute_macrophyte_rates(column, processes, lasting.macrophytes, model.macrophytes.limitations);
  update_epiphyton_turnover(column, processes, lasting.epiphyton);
}

/// Renews the kinetic sources of everything that the water of a column carries.
void update_water(Model& model, WaterColumn& column, Processes& processes, LastingRates& lasting) {
  if (processes.rates_needed) kinetic_rates(model, column, processes, lasting);

  const bool co2_computed = column.waterbody.kinetics.co2_computed;
  // Under ice, or when neither oxygen nor carbon dioxide is computed, the coefficient is left as
  // it was.
  if ((model.options.oxygen_active || co2_computed) && !model.heat.segment_ice_cover(column.I)) {
    model.constituents.reaeration_coefficient(column.I) = compute_reaeration_coefficient(column);
  }
  for (const KineticRoutine routine : processes.routines) routine(column, processes);
  if (co2_computed) ph_speciation(column, model.constituents.derived_constituents);
}

}  // namespace

struct Kinetics::State {
  State() : scratch(0) {}
  explicit State(const Model& model) : lasting(model), scratch(model.dimensions.layer_count) {
    // Entries are added in the order of the waterbody numbers, so that `processes(at.JW)` finds
    // the right one.
    for (const int JW : model.waterbodies.numbers()) {
      processes.push_back(select_processes(model, JW));
    }
  }

  /// Calls `visit(column, processes)` for each segment of a branch that holds water.
  void each_column(Model& model, const LoopCursors& at, auto visit) {
    for (const int I : at.segments()) {
      if (model.grid.wet_layers(at.KT, I).empty()) continue;
      WaterColumn column(model, scratch, at, I);
      visit(column, processes(at.JW));
    }
  }

  List<Processes> processes;  ///< of each waterbody
  LastingRates lasting;
  ScratchColumns scratch;
};

// The empty state gives `lasting_rates` something to return when water quality is off.
Kinetics::Kinetics(Model& model) : state_(std::make_unique<State>()) {
  if (!model.options.constituents_active) return;
  make_room_for_fluxes(model);
  state_ = std::make_unique<State>(model);
  for (const LoopCursors at : each_branch(model)) {
    update_rates(model, at);
    if (!model.options.restart_input_on) continue;
    // The water meets the epiphyton at the rates of the step before, which a file may not hold.
    state_->each_column(model, at, [&](WaterColumn& column, const Processes& processes) {
      compute_epiphyton_rates(column, processes, state_->lasting, model.epiphyton);
    });
  }
}

// Defined here, where `State` is complete, as `unique_ptr` needs in order to delete it.
Kinetics::~Kinetics() = default;

LastingRates& Kinetics::lasting_rates() { return state_->lasting; }

// Renews the rates without running the routines or the speciation.
void Kinetics::update_rates(Model& model, const LoopCursors& at) {
  state_->each_column(model, at, [&](WaterColumn& column, Processes& processes) {
    kinetic_rates(model, column, processes, state_->lasting);
  });
}

void Kinetics::react(Model& model) {
  LastingRates& lasting = state_->lasting;
  const bool update = model.time.kinetics_update_now;
  // Macrophytes grow at the rates of the last update, before this step can renew them; the
  // epiphyton comes after the renewal.
  const auto react_column = [&](WaterColumn& column, Processes& processes) {
    if (column.waterbody.sediment.sediment_on) {
      sediment_kinetics(column, processes, lasting, model.sediment);
    }
    macrophyte_kinetics(model, column.at, column.I, processes, lasting.macrophytes);
    if (update) update_water(model, column, processes, lasting);
    epiphyton_kinetics(model, column, processes, lasting);
  };
  for (const LoopCursors at : each_branch(model)) {
    // Between updates a waterbody without a living bed is passed over, but its fluxes are still
    // accumulated.
    if (update || state_->processes(at.JW).bed_alive) state_->each_column(model, at, react_column);
    accumulate_kinetic_fluxes(model, at);
  }
}

void Kinetics::compute_derived_constituents(Model& model) {
  clear_derived_totals(model.constituents.derived_constituents);
  for (const LoopCursors at : each_branch(model)) {
    state_->each_column(model, at, [&](WaterColumn& column, const Processes& processes) {
      derive_constituents(column, processes, state_->lasting,
                          model.constituents.derived_constituents);
    });
  }
}

}  // namespace pelmaridon
