#include "driver/run_model.hpp"

#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "driver/failure_causes.hpp"
#include "driver/possible_water.hpp"
#include "driver/regridding/regridding.hpp"
#include "driver/simulation.hpp"
#include "endrun/diagnostic_files.hpp"
#include "endrun/error_dump.hpp"
#include "setup/read_model_setup.hpp"
#include "support/clock.hpp"
#include "support/directory_lock.hpp"
#include "support/directory_presence.hpp"
#include "support/error.hpp"
#include "support/own_files.hpp"
#include "support/record.hpp"
#include "support/run_file_check.hpp"
#include "support/text.hpp"
#include "support/text_reader.hpp"

namespace pelmaridon {
namespace {

using Ending = RunOutcome::Ending;

constexpr const char* error_end_text = "Runtime error - see hm.err";
/// When "hm.err" cannot be written, the reasons are on standard error alone.
constexpr const char* unwritten_error_end_text = "Runtime error - see standard error";

/// Why the control file cannot be read: empty when it has no entry at all, which is told by the
/// end text alone; nothing when it can be read.
std::optional<std::string> control_file_fault(const Directory& directory) {
  try {
    const TextReader reader(directory, control_file_name);
    return std::nullopt;
  } catch (const RunError& error) {
    return directory.has_input(control_file_name) ? std::string(error.what()) + '\n' : "";
  }
}

/// The set-up as it was read, once, before the run changed anything: the model, or the failure
/// that is to be reported once the directory is held.
struct SetupReading {
  std::optional<Model> model;
  std::exception_ptr failure;
  SetupNotes notes;
  InputWarnings warnings;
  std::vector<NamedInput> named_inputs;  ///< those that the control file names, with their fields
};

SetupReading read_setup(const Directory& directory) {
  SetupReading setup;
  try {
    setup.model.emplace(
        read_model_setup(directory, setup.notes, setup.warnings, setup.named_inputs));
  } catch (...) {
    setup.failure = std::current_exception();
  }
  return setup;
}

/// Why the inputs could not be read without loss: an input named like one of the run's own files
/// would be removed with the earlier diagnostics, or taken for the lock, before it was read, or
/// written over after; and one of those names that is no file would be removed or opened as one.
/// Nothing when they can.
std::optional<std::string> own_file_refusal(const Directory& directory, const SetupReading& setup) {
  try {
    check_inputs_spared(directory, setup.named_inputs, files_touched_first);
    check_fixed_names(directory);
  } catch (const RunError& error) {
    return std::string(error.what()) + '\n';
  }
  return std::nullopt;
}

/// A run from its first input to its last output, and what is left of it after a failure.
class Run {
 public:
  Run(const Directory& directory, RunObserver& observer, SetupReading setup)
      : directory_(directory),
        observer_(observer),
        diagnostics_(directory),
        notes_(std::move(setup.notes)),
        setup_warnings_(std::move(setup.warnings)),
        setup_failure_(setup.failure),
        setup_model_(std::move(setup.model)) {}

  RunOutcome execute(RunStart start) {
    attempt([&] { start_up(start); });
    if (!failed()) attempt([&] { run_steps(); });
    end_simulation();
    return outcome_;
  }

 private:
  bool failed() const { return !outcome_.error_text.empty(); }

  /// Every stage of the ending is tried, however many of those before it have failed.
  void attempt(auto stage) {
    const auto record = [this](const std::string& text) {
      if (outcome_.error_text.find(text) == std::string::npos) outcome_.error_text += text + '\n';
      outcome_.ending = Ending::failed;
      outcome_.stop_message = error_end_text;
      outcome_.close_window = false;
    };
    try {
      stage();
    } catch (const std::bad_alloc&) {
      record("The machine has not enough memory for this model");
    } catch (const InputError& error) {
      record(notes_.explain(error, directory_));
    } catch (const ImpossibleWater& error) {
      record(error.what());
      computation_failed_ = true;
      // A level or a velocity that is no longer a number is what an instability leaves; heat or
      // ice that is not shows a flux out of scale, which no shorter step cures.
      failure_ = {.unstable = error.found().fault == WaterFault::not_finite_flow,
                  .impossible = error.found()};
    } catch (const DriedBranch& error) {
      record(error.what());
      computation_failed_ = true;
      failure_.unstable = false;
    } catch (const NumericalError& error) {
      record(error.what());
      computation_failed_ = true;
    } catch (const std::exception& error) {
      record(error.what());
    }
  }

  void start_up(RunStart start) {
    if (setup_model_ && start == RunStart::from_last_stop) {
      setup_model_->options.restart_input_on = true;
      setup_model_->files.restart_file_name = stop_restart_file_name;
    }
    // A run that goes on tells its warnings after those of the runs before it, as it continues
    // their outputs.
    if (setup_model_ && setup_model_->options.restart_input_on) {
      diagnostics_.go_on_from(std::string(trim_right(setup_model_->files.restart_file_name)));
    }
    for (const std::string& note : diagnostics_.remove_earlier_files()) {
      setup_warnings_.add({}, note);
    }
    if (setup_failure_) std::rethrow_exception(setup_failure_);
    Model& model = model_.emplace(std::move(*setup_model_));
    setup_model_.reset();
    model.warnings.input.append(setup_warnings_);
    notes_.note_file_places(directory_.ledger());
    simulation_.emplace(model, directory_);
    if (model.options.restart_input_on) diagnostics_.go_on_at(model.time.JDAY);
    if (observer_.may_stop()) simulation_->keep_derived_variables_current();
    observer_.run_started(model);
  }

  void run_steps() {
    Model& model = *model_;
    RunRequest request = observer_.request();
    for (; request == RunRequest::proceed && !model.time.end_of_run;
         request = observer_.request()) {
      diagnostics_.write_warnings(model.warnings);
      stepped_ = true;
      simulation_->step();
      show_due_status(model);
    }
    if (request == RunRequest::abandon) {
      outcome_.ending = Ending::abandoned;
      return;
    }
    const bool stopped = request == RunRequest::stop;
    if (stopped) {
      // Said before the restart file is written, so that a stop that fails still tells who ended
      // the run, and on which day.
      if (const std::string reason = observer_.stop_reason(); !reason.empty()) {
        Record note;
        note.text("Stopped by ").text(reason).text(" on day ").fixed(model.time.JDAY, 0, 3);
        stop_note_ = note.str();
      }
      simulation_->write_restart(stop_restart_file_name);
      if (!stop_note_.empty()) {
        stop_note_ += "; the run can go on from " + std::string(stop_restart_file_name);
      }
    }
    outcome_.ending = stopped ? Ending::stopped : Ending::completed;
    outcome_.stop_message = (stopped ? "Execution stopped at " : "Normal termination at ") +
                            WallTime::now().time_and_date_text();
    outcome_.close_window = model.options.close_window_on && model.time.end_of_run;
  }

  void show_due_status(Model& model) {
    for (const int JW : model.waterbodies.numbers()) {
      OutputSchedule& screen = model.waterbodies(JW).outputs.screen;
      if (!screen.due(model.time.JDAY)) continue;
      screen.advance(model.time.JDAY);
      observer_.show_status(model, JW);
    }
  }

  void end_simulation() {
    outcome_.input_warning_count =
        model_ ? model_->warnings.input.count() : setup_warnings_.count();
    if (model_) {
      attempt([&] { diagnostics_.write_warnings(model_->warnings); });
    } else {
      // What was doubtful in the set-up may explain why it failed.
      attempt([&] { diagnostics_.write_warnings(setup_warnings_); });
    }
    if (simulation_) {
      if (outcome_.ending != Ending::abandoned) {
        // The statistics repeat the end text, so whatever can still change it comes before them.
        attempt([&] { simulation_->write_final_reports(); });
        attempt([&] { simulation_->flush_outputs(); });
        if (!failed()) attempt([&] { simulation_->require_finite_outputs(); });
        attempt([&] { simulation_->write_run_statistics(outcome_.stop_message); });
      }
      attempt([&] { simulation_->close_outputs(); });
    }
    if (model_) {
      Warnings& warnings = model_->warnings;
      warnings.summarise_repeats();
      outcome_.computation_warning_count = warnings.computation_count();
      outcome_.wide_value_count = warnings.wide_value_count();
      attempt([&] { diagnostics_.write_warnings(warnings); });
    }
    attempt([&] { diagnostics_.close_warnings(); });
    outcome_.warnings_follow_earlier = diagnostics_.warnings_follow_earlier();
    if (!failed()) {
      write_stop_note();
      return;
    }
    // The errors come after the stop that they spoiled.
    if (!stop_note_.empty()) outcome_.error_text.insert(0, stop_note_ + '\n');
    if (computation_failed_) outcome_.error_text += likely_causes();

    // Before the first step the state is the one that the inputs give, and a dump of it would
    // only take the place of that of an earlier failure.
    if (simulation_ && stepped_) {
      attempt(
          [&] { write_error_dump(*model_, simulation_->start_of_step_velocity(), directory_); });
    }
    bool errors_written = false;
    attempt([&] {
      diagnostics_.write_errors(outcome_.error_text);
      errors_written = true;
    });
    if (!errors_written) outcome_.stop_message = unwritten_error_end_text;
  }

  /// Those found at start first, then those that the state of the failed run shows. The doubts
  /// of the set-up about the grid, its friction and how its branches join bear on the flow alone:
  /// a computation that stayed stable up to water too cold, too hot or too salt has other causes.
  /// Those about the value of a quantity, such as a share or a rate, bear on any failure, but
  /// those of the kinetics of what the water carries warm, cool or salt no water.
  std::string likely_causes() const {
    if (!model_) return notes_.doubts();
    const bool of_the_flow = !failure_.impossible ||
                             failure_.impossible->fault == WaterFault::not_finite_flow ||
                             failure_.impossible->fault == WaterFault::not_finite ||
                             failure_.impossible->fault == WaterFault::surface_above_grid ||
                             failure_.impossible->fault == WaterFault::surface_overtopping;
    std::vector<Cause> first;
    std::vector<Cause> shown;
    if (simulation_) {
      for (Cause& cause : simulation_->likely_causes(failure_)) {
        if (cause.doubted_at_start) continue;
        (cause.foremost ? first : shown).push_back(std::move(cause));
      }
    }
    for (const InputWarning& doubt : model_->warnings.input.likely_causes()) {
      first.push_back({.place = doubt.place, .quantity = doubt.place.field, .text = doubt.reason});
    }
    return notes_.doubts(cause_lines(first), cause_lines(shown), of_the_flow);
  }

  /// A stop that its user did not ask for is told where errors are, though the run has not failed.
  void write_stop_note() {
    if (stop_note_.empty()) return;
    outcome_.error_text = stop_note_ + '\n';
    try {
      diagnostics_.write_errors(outcome_.error_text);
    } catch (const std::exception& error) {
      outcome_.error_text += std::string(error.what()) + '\n';
    }
  }

  const Directory& directory_;
  RunObserver& observer_;
  DiagnosticFiles diagnostics_;
  SetupNotes notes_;
  InputWarnings setup_warnings_;
  std::exception_ptr setup_failure_;
  std::optional<Model> setup_model_;  ///< until the run takes it
  std::optional<Model> model_;
  std::optional<Simulation> simulation_;
  RunOutcome outcome_;
  bool computation_failed_ = false;
  /// How it failed: as it may when unstable, or in a state that it computed stably, such as water
  /// that no water can be or a branch run dry.
  Failure failure_;
  bool stepped_ = false;   ///< a step has begun
  std::string stop_note_;  ///< the day, who stopped the run, and the file to go on from
};

/// Every file of the run went with its directory, "hm.err" among them, though none failed to be
/// written.
void report_removed_directory(RunOutcome& outcome) {
  outcome.error_text.insert(
      0, "The run directory was removed during the run, and its results with it\n");
  outcome.ending = Ending::failed;
  outcome.stop_message = unwritten_error_end_text;
  outcome.close_window = false;
}

}  // namespace

RunOutcome run_model(const Directory& directory, RunObserver& observer, RunStart start) {
  // Without a control file this may be nobody's run directory, so nothing is written to it.
  if (const std::optional<std::string> fault = control_file_fault(directory)) {
    return {.stop_message = "Could not open hm_con.npt", .error_text = *fault};
  }
  // A directory of its own, whose ledger of files read starts empty.
  const Directory run_directory(directory.path());
  // Taken before the lock: a directory removed before this cannot be locked, since no file can be
  // made in it, and one removed after it is told at the end.
  const DirectoryPresence presence(run_directory.path());
  // Reading changes nothing, so the set-up is read whole before the directory is held: the names
  // that it gives are those that the run uses.
  SetupReading setup = read_setup(run_directory);
  if (const std::optional<std::string> refusal = own_file_refusal(run_directory, setup)) {
    return {.stop_message = unwritten_error_end_text, .error_text = *refusal};
  }
  std::optional<DirectoryLock> lock;
  try {
    lock.emplace(run_directory);
  } catch (const DirectoryInUse& error) {
    return {.stop_message = "Another run is using this directory",
            .error_text = std::string(error.what()) + '\n'};
  } catch (const RunError& error) {
    return {.stop_message = "The run directory cannot be locked",
            .error_text = std::string(error.what()) + '\n'};
  }
  RunOutcome outcome = Run(run_directory, observer, std::move(setup)).execute(start);
  if (presence.removed()) report_removed_directory(outcome);
  return outcome;
}

}  // namespace pelmaridon
