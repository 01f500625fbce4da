#include "driver/simulation.hpp"

#include <algorithm>
#include <optional>
#include <utility>

#include "boundary/boundary_flows.hpp"
#include "boundary/boundary_inputs.hpp"
#include "boundary/series/series_days.hpp"
#include "driver/failure_causes.hpp"
#include "driver/hydrodynamics/hydrodynamics.hpp"
#include "driver/hydrodynamics/surface_layer.hpp"
#include "driver/possible_water.hpp"
#include "driver/regridding/head_openings.hpp"
#include "driver/regridding/regridding.hpp"
#include "driver/step_control.hpp"
#include "driver/time_advance.hpp"
#include "endrun/habitat/fish_habitat.hpp"
#include "endrun/performance/environmental_performance.hpp"
#include "endrun/run_statistics.hpp"
#include "init/init_model_state.hpp"
#include "init/steady_start.hpp"
#include "kinetics/aeration.hpp"
#include "kinetics/kinetics.hpp"
#include "kinetics/macrophyte_porosity.hpp"
#include "model/cell_geometry.hpp"
#include "output/aeration_output.hpp"
#include "output/balances.hpp"
#include "output/day_field.hpp"
#include "output/derived_demand.hpp"
#include "output/later_outputs.hpp"
#include "output/output_files.hpp"
#include "output/restart/restart_file.hpp"
#include "output/selective_output.hpp"
#include "support/clock.hpp"
#include "transport/transport.hpp"
#include "withdrawal/selective/selective_withdrawal.hpp"

namespace pelmaridon {

/// What computes, and what it keeps from step to step.
struct Simulation::Stages {
  Stages(Model& model, BoundaryFlows&& placed_flows, BoundaryInputs&& open_inputs)
      : inputs(std::move(open_inputs)),
        junctions(model),
        flows(std::move(placed_flows)),
        hydrodynamics(model),
        step_control(model.grid.shape),
        transport(model),
        kinetics(model),
        porosity(model) {}

  BoundaryInputs inputs;
  JunctionMapping junctions;
  BoundaryFlows flows;
  Hydrodynamics hydrodynamics;
  StepControl step_control;
  Transport transport;
  Kinetics kinetics;
  MacrophytePorosity porosity;
};

/// What operates the outlets, and reports on them at an interval of its own.
struct Simulation::Selective {
  Selective(Model& model, const Directory& directory, FileSet& planned)
      : withdrawal(model, directory), output(model, withdrawal.controls(), planned) {}

  SelectiveWithdrawal withdrawal;
  SelectiveOutput output;
};

/// As the habitat and aeration files show it.
constexpr DayField analysis_day{.width = 10, .decimals = 3};

/// What looks at the state on the time-series days.
struct Simulation::Analyses {
  std::optional<HabitatAnalysis> habitat;
  std::optional<AerationOutput> aeration;
  std::optional<EnvironmentalPerformance> performance;
  bool begun = false;
  /// The clock of the restart file, until the first step of a run that goes on from one.
  std::optional<TimeControl> restart;
};

/// Tells the warnings of the run of each value too wide for its field, with the day on which it
/// is written.
class Simulation::WideValueWarnings final : public WideValueListener {
 public:
  explicit WideValueWarnings(Model& model) : model_(model) {}

  void wide_value(const std::string& file, const WideValue& value) override {
    model_.warnings.write_wide_value(model_.time.JDAY, file, value);
  }

 private:
  Model& model_;
};

/// What writes.
struct Simulation::Outputs {
  Outputs(Model& model, const Directory& run_directory, FileSet planned)
      : directory(run_directory), files(model, run_directory, std::move(planned)) {}

  Directory directory;
  OutputFiles files;
};

Simulation::Simulation(Model& model, const Directory& directory) : model_(model) {
  start_up(directory);
}

Simulation::Simulation(Model&& model, const Directory& directory)
    : kept_model_(std::make_unique<Model>(std::move(model))), model_(*kept_model_) {
  start_up(directory);
}

Simulation::~Simulation() = default;

void Simulation::start_up(const Directory& directory) {
  const Options& options = model_.options;
  std::optional<PerformanceSettings> performance;
  if (options.envrprf_on) performance = read_performance_settings(model_, directory);
  if (options.aeration_on) init_aeration(model_, directory);
  std::optional<PerSegment> file_widths;
  if (options.restart_input_on) {
    read_restart_file(model_, directory);
    file_widths = model_.geometry.surface_layer_width;
  }
  init_model_state(model_, directory);
  // The structures add outlets to the branches, which must then stay in place for the series.
  BoundaryFlows flows(model_);
  BoundaryInputs inputs(model_, directory);
  std::optional<SteadyStart> steady_start;
  if (options.initial_water_level_on && !options.restart_input_on) {
    steady_start = start_from_steady_flow(model_);
  }
  open_displaced_heads(model_);
  // Heads that have moved take real widths again, and their boundary cells are derived anew.
  if (file_widths && !model_.geometry.restored_surface_area.empty()) {
    keep_restored_surface_cells(model_, *file_widths);
  }
  stages_ = std::make_unique<Stages>(model_, std::move(flows), std::move(inputs));
  causes_ = std::make_unique<FailureCauses>(model_);
  possible_water_ = std::make_unique<PossibleWater>(model_);
  if (options.restart_input_on) {
    read_restart_supplement(model_, stages_->kinetics.lasting_rates(), directory);
  }

  FileSet planned;
  if (options.selective_withdrawal_on) {
    selective_ = std::make_unique<Selective>(model_, directory, planned);
    // The targets that change are judged at start, as the boundary inputs are.
    const SelectiveControls& controls = selective_->withdrawal.controls();
    const auto judge = [&](const Target& target) {
      if (target.series)
        check_series_values(*target.series, directory, model_.time, model_.warnings);
    };
    for (const Tower& tower : controls.towers) judge(tower.target);
    for (const BlendingGroup& group : controls.groups) judge(group.target);
  }
  analyses_ = std::make_unique<Analyses>();
  if (options.restart_input_on) analyses_->restart = model_.time;
  if (options.habitat_on) {
    analyses_->habitat.emplace(model_, directory, planned, &model_.warnings.input);
  }
  if (options.aeration_on) analyses_->aeration.emplace(model_, planned);
  if (performance) {
    analyses_->performance.emplace(model_, std::move(*performance));
    for (std::string& name : analyses_->performance->report_names()) {
      planned.add_later(std::move(name));
    }
  }

  add_later_outputs(model_, planned);
  wide_values_ = std::make_unique<WideValueWarnings>(model_);
  planned.tell_wide_values_to(*wide_values_);
  outputs_ = std::make_unique<Outputs>(model_, directory, std::move(planned));
  for (const std::string& note : outputs_->files.notices().notes) {
    model_.warnings.write_note_at_start(note);
  }
  for (const std::string& warning : outputs_->files.notices().warnings) {
    model_.warnings.input.add({}, warning);
  }
  if (steady_start) write_steady_start_check(*steady_start, directory, *wide_values_);
  stages_->porosity.start(model_);
  if (file_widths) tell_of_surface_cells_not_kept(model_, *file_widths);

  // A restarted run counts on from the processor time of the runs before it.
  RunStatistics& run = model_.statistics;
  const double used = std::max(0.0, run.cpu_seconds - run.cpu_start_seconds);
  run.cpu_seconds = process_cpu_seconds();
  run.cpu_start_seconds = run.cpu_seconds - used;
}

void Simulation::step() {
  auto& [inputs, junctions, flows, hydrodynamics, step_control, transport, kinetics, porosity] =
      *stages_;
  OutputFiles& files = outputs_->files;

  if (model_.time.kinetics_update_now) porosity.apply(model_);
  inputs.advance_to(model_);
  if (selective_) selective_withdrawal_step();
  step_control.begin_step(model_);
  do {
    compute_boundary_flows(model_, flows, junctions);
    hydrodynamics.solve(model_, junctions);
  } while (step_control.check_time_step(model_) == StepOutcome::repeated);
  causes_->note_step(model_);
  accept_surface(model_, step_control.rollback().saved_surface_layer_index());

  temperature_step(model_, transport, junctions);
  possible_water_->require(model_);
  if (model_.options.constituents_active) constituent_step();
  const bool regridded = adjust_layers_and_segments(
      model_, kinetics,
      [&files](int JW, const Record& lines) { files.append_to_snapshot(JW, lines); });
  check_balances(model_, start_of_step_velocity(), summed_sources(regridded));
  files.write_flow_balance(model_);
  advance_time_step(model_, regridded);
  run_due_analyses();
  write_due_outputs();
}

void Simulation::selective_withdrawal_step() {
  selective_->withdrawal.step(model_, [this] { selective_->output.write(model_); });
}

void Simulation::constituent_step() {
  stages_->kinetics.react(model_);
  if (model_.options.aeration_on) aeration_source(model_);
  // The first step brings the analyses and the time series due, whatever their schedule says.
  // They come from the concentrations at the start of the step, which the transport replaces,
  // so a restart file cannot derive them afterwards.
  const bool every_step = derived_in_every_step_ && model_.options.derived_output_active;
  if (!analyses_->begun || every_step || derived_variables_wanted(model_)) {
    stages_->kinetics.compute_derived_constituents(model_);
  }
  transport_constituents(model_, stages_->transport, stages_->junctions);
}

/// Only the time-series output moves its schedule on, so without it they are due in every step.
/// The first step of a run, fresh or going on, is always among their days. That of a run going on
/// writes rows only when it shows a later day than the restart, as the time series do: the files
/// have the rows of the restart day, and another at each going on from the same file would pile up.
void Simulation::run_due_analyses() {
  auto& [habitat, aeration, performance, begun, restart] = *analyses_;
  const OutputSchedule& time_series = model_.outputs.time_series;
  const double JDAY = schedule_day(model_.time.JDAY, model_.time.end_day);

  const bool first_step = !std::exchange(begun, true);
  const bool due = time_series.reached(JDAY);
  if (!first_step && !due) return;
  const std::optional<TimeControl> restarted = std::exchange(restart, std::nullopt);
  const bool rows = due || !restarted || analysis_day.shows_later_day(*restarted, model_.time.JDAY);

  if (habitat) habitat->fish_habitat(model_, rows);
  if (aeration && rows) aeration->write(model_);
  // The statistics sample on the days of the unbroken run, which a sample in between would weigh
  // otherwise.
  if (performance && (due || !restarted || !performance->goes_on_unbroken())) {
    performance->sample(model_);
  }
}

void Simulation::write_due_outputs() {
  outputs_->files.write_periodic_outputs(model_);

  OutputSchedule& restart = model_.outputs.restart;
  const double JDAY = schedule_day(model_.time.JDAY, model_.time.end_day);
  if (restart.due(JDAY)) {
    const double scheduled_day = restart.due_day(JDAY);
    restart.advance(JDAY);
    write_restart(restart_file_name(scheduled_day, restart.frequency()));
  }
}

/// The transport sums the sources as it goes, unless the grid has changed since.
const Array<double, 2>* Simulation::summed_sources(bool regridded) const {
  if (regridded || !model_.options.constituents_active) return nullptr;
  return &stages_->transport.constituent_source_rates();
}

std::vector<Cause> Simulation::likely_causes(const Failure& failure) const {
  return causes_->describe(model_, stages_->inputs, failure);
}

const PerCell& Simulation::start_of_step_velocity() const {
  return stages_->step_control.rollback().SU();
}

void Simulation::write_restart(std::string_view file_name) {
  flush_outputs();
  update_balance_totals(model_);
  model_.statistics.cpu_seconds = process_cpu_seconds();
  copy_start_to_solution(model_);
  write_restart_file(model_, stages_->kinetics.lasting_rates(), outputs_->directory, file_name);
}

bool Simulation::took_no_step_after_restart() const {
  return model_.restarted_after_a_step() && !analyses_->begun;
}

// A run that goes on with no step left changes no result: the reports and the statistics of the
// run before it stay, which may have gone on past the restart file.
void Simulation::write_final_reports() {
  if (!analyses_->performance || took_no_step_after_restart()) return;
  analyses_->performance->write_reports(model_, outputs_->directory, *wide_values_);
}

void Simulation::require_finite_outputs() const { outputs_->files.require_finite(); }

void Simulation::flush_outputs() { outputs_->files.flush(); }

void Simulation::write_run_statistics(std::string_view stop_message) {
  if (took_no_step_after_restart()) return;
  model_.statistics.cpu_seconds = process_cpu_seconds();
  const Record block = run_statistics(model_, stop_message);
  for (const int JW : model_.waterbodies.numbers()) outputs_->files.append_to_snapshot(JW, block);
}

void Simulation::close_outputs() { outputs_->files.close(); }

}  // namespace pelmaridon
