#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "driver/failure_causes.hpp"
#include "model/model.hpp"
#include "support/directory.hpp"

namespace pelmaridon {

class FailureCauses;
class PossibleWater;

/// A model on its way through time, with everything that works on it and the files that it writes.
class Simulation {
 public:
  /// Starts a model as the set-up reader left it. All further input is read and checked before the
  /// first output is opened, so a fault in it leaves earlier results as they were.
  Simulation(Model& model, const Directory& directory);

  /// The same for a model that nobody else keeps.
  Simulation(Model&& model, const Directory& directory);

  Simulation(const Simulation&) = delete;
  Simulation& operator=(const Simulation&) = delete;
  ~Simulation();

  /// Takes one time step and writes the outputs that are then due.
  void step();

  Model& model() { return model_; }

  /// `U` at the start of the last step; empty before the first.
  const PerCell& start_of_step_velocity() const;

  /// Derives the reported variables in every step in which they are printed at all, and not just in
  /// those whose outputs read them: a run that the user may stop after any step then leaves a
  /// restart file that holds what a scheduled one at that step would hold.
  void keep_derived_variables_current() { derived_in_every_step_ = true; }

  /// What most likely drove a computation that has failed to the failure that it met.
  [[nodiscard]] std::vector<Cause> likely_causes(const Failure& failure) const;

  /// Writes a restart file, after all outputs up to this moment.
  void write_restart(std::string_view file_name);

  // The end of a run, in this order. A run that goes on from a restart file and takes no step
  // writes neither the reports nor the statistics, and leaves those of the run before it.
  void write_final_reports();
  void flush_outputs();
  void require_finite_outputs() const;
  void write_run_statistics(std::string_view stop_message);
  void close_outputs();

 private:
  [[nodiscard]] bool took_no_step_after_restart() const;
  const Array<double, 2>* summed_sources(bool regridded) const;
  struct Stages;
  struct Selective;
  struct Analyses;
  struct Outputs;
  class WideValueWarnings;

  void start_up(const Directory& directory);
  void selective_withdrawal_step();
  void constituent_step();
  void run_due_analyses();
  void write_due_outputs();

  std::unique_ptr<Model> kept_model_;
  Model& model_;
  std::unique_ptr<Stages> stages_;
  std::unique_ptr<Selective> selective_;  ///< none unless selective withdrawal is on
  std::unique_ptr<Analyses> analyses_;
  std::unique_ptr<WideValueWarnings> wide_values_;  ///< before the outputs, which tell it
  std::unique_ptr<Outputs> outputs_;
  std::unique_ptr<FailureCauses> causes_;
  std::unique_ptr<PossibleWater> possible_water_;
  bool derived_in_every_step_ = false;
};

}  // namespace pelmaridon
