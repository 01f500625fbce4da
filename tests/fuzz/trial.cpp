/*
 * Runs a case for a limited number of steps and judges how it ended: a failure must name a place,
 * and another ending must leave finite numbers in the last state and in the text outputs. An
 * observer counts the steps and looks at the model while the run still holds it. Before that, a
 * case can be given the series it lacks, cut short, and set to go on from a restart file that a
 * first half run has written. Damage is applied to a fresh copy, made after the directory has been
 * emptied.
 */
#include "fuzz/trial.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string_view>

#include "driver/run_model.hpp"
#include "fixtures/paths.hpp"
#include "fixtures/series.hpp"
#include "fixtures/whole_run.hpp"
#include "setup/read_model_setup.hpp"
#include "support/record.hpp"

namespace pelmaridon {
namespace {

namespace fs = std::filesystem;

/// As many decimals as a field has room for.
std::string day_text(double day) { return Record().fixed(day, 0, 8).str().substr(0, 8); }

/// The first quantity that is not finite in some cell; empty if there is none.
std::string spoiled_quantity(const Model& model) {
  std::string_view name;
  // The first bad quantity wins: once `name` is set, later cells no longer change it. It views
  // string literals, so it stays valid until it is copied into the result.
  const auto check = [&name](const char* quantity, double value) {
    if (name.empty() && !std::isfinite(value)) name = quantity;
  };
  for_each_wet_cell(model, [&](int K, int I) {
    check("ELWS", model.surface.ELWS(I));
    check("U", model.hydro.U(K, I));
    check("W", model.hydro.W(K, I));
    check("T2", model.heat.T2(K, I));
    for (const int c : model.constituents.active_constituent_list) {
      check("a concentration", model.constituents.constituent_concentration(K, I, c));
    }
  });
  return std::string(name);
}

/// Stops a run that is merely long, and looks at the state in which it ends.
class Watcher : public RunObserver {
 public:
  explicit Watcher(int step_limit) : steps_left_(step_limit) {}

  void run_started(const Model& model) override { model_ = &model; }

  RunRequest request() override {
    // The count is tested before it falls, so a limit of 2 lets two requests proceed and stops at
    // the third.
    const bool stop = steps_left_-- == 0;
    // The scan of all wet cells is left to the request at which the run ends. `run_started` must
    // have come first, since it sets the pointer.
    if (stop || model_->time.end_of_run) spoiled_ = spoiled_quantity(*model_);
    return stop ? RunRequest::stop : RunRequest::proceed;
  }

  const std::string& spoiled() const { return spoiled_; }

 private:
  const Model* model_ = nullptr;
  int steps_left_;
  std::string spoiled_;
};

/// A file, or the day of the run.
bool says_where(std::string_view message) {
  const auto has = [message](std::string_view text) {
    return message.find(text) != std::string_view::npos;
  };
  return has(".npt") || has(".opt") || has(".dat") || has(" day ") || has("Could not open");
}

/// The first line of a text output that holds a value that is not finite, with the file's name.
std::string spoiled_output(const ScratchDirectory& files) {
  for (const fs::directory_entry& entry : fs::directory_iterator(files.directory().path())) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with(".npt") || name.starts_with("rso") || name == "hm.wrn") continue;
    const std::string text = files.read(name);
    // `npos` is the largest value of its type, so the minimum is the earlier of two finds, and
    // `npos` only if both are missing.
    const std::size_t found = std::min(text.find("NaN"), text.find("Infinity"));
    if (found == std::string::npos) continue;
    // On the first line `rfind` gives `npos`, and adding 1 wraps to 0. If a line starts at 2 and
    // the find is at 4, the column is 3, and the 5 characters shown end with the third letter of
    // the word found.
    const std::size_t start = text.rfind('\n', found) + 1;
    const std::size_t column = found - start + 1;
    return name + ", column " + std::to_string(column) + " of: " + text.substr(start, column + 2);
  }
  return {};
}

}  // namespace

std::string case_path(const std::string& name) {
  return fs::exists(test_data_path(name)) ? test_data_path(name) : example_path(name);
}

void supply_optional_series(const EditedCase& copy) {
  const auto supply = [&copy](const std::string& name, double value) {
    // Files that exist keep their content, so a name shared by several waterbodies or branches is
    // written just once.
    if (!copy.files().contains(name)) copy.files().write(name, series_file({value}));
  };
  const auto supply_inflow = [&](const InflowFiles& files, double flow) {
    supply(files.flow_file_name, flow);
    supply(files.temperature_file_name, 12.0);
    supply(files.concentration_file_name, 1.0);
  };
  const Model model = read_model_setup(copy.directory());
  for (const Waterbody& w : model.waterbodies) supply(w.files.light_extinction_file_name, 0.5);
  for (const Branch& branch : model.branches) {
    supply_inflow(branch.inputs.precipitation_files, 1.0e-7);
    supply_inflow(branch.inputs.distributed_tributary_files, 0.5);
  }
}

void shorten_run(const EditedCase& copy, int steps) {
  const Model model = read_model_setup(copy.directory());
  const double start = model.time.start_day;
  // With 20 steps of at most 3600 s the run lasts 20 * 3600 / 86400 = 0.833 days. Only the longest
  // step of the first period counts.
  const double days = steps * model.step_schedule.periods(1).max_time_step / seconds_per_day;
  copy.set({"end_day", day_text(start + days)});

  const auto make_due = [&](const std::string& kind, const std::string& switch_name, int row) {
    copy.set({switch_name, "ON", row});
    copy.set({kind + "_date_count", "1", row});
    copy.set({kind + "_dates", day_text(start), row});
    // Outputs fall due at the start and at 0.6 of the run; the third time, at 1.2, lies after the
    // end.
    copy.set({kind + "_frequencies", day_text(0.6 * days), row});
  };
  for (const int JW : model.waterbodies.numbers()) {
    for (const std::string kind :
         {"snapshot", "screen", "profile", "spreadsheet", "vector", "contour"}) {
      make_due(kind, kind + "_switch", JW);
    }
    make_due("kinetic_flux", "kinetic_flux_word", JW);
  }
  make_due("time_series", "time_series_output_switch", 1);
  make_due("withdrawal_output", "withdrawal_output_switch", 1);
  make_due("restart", "restart_output_switch", 1);
}

std::string prepare_restart(const EditedCase& copy, int steps) {
  shorten_run(copy, steps);
  Watcher stopping(steps / 2);
  run_model(copy.directory(), stopping);
  // Switched on only after the first run, which is the one that writes the restart file and so
  // cannot begin from it.
  copy.set({"restart_input_switch", "ON"});
  return copy.files().read("rso.opt");
}

Verdict judge_run(const ScratchDirectory& files, int step_limit) {
  Watcher watcher(step_limit);
  const RunOutcome outcome = run_model(files.directory(), watcher);
  if (outcome.ending == RunOutcome::Ending::failed) {
    const std::string text = outcome.error_text.empty() ? outcome.stop_message : outcome.error_text;
    return {.fault = says_where(text) ? "" : "the error does not say where", .error_text = text};
  }
  // A failed run has returned by now, so its state and outputs are not held to be finite.
  if (!watcher.spoiled().empty()) return {.fault = "not finite in the state: " + watcher.spoiled()};
  const std::string output = spoiled_output(files);
  return {.fault = output.empty() ? "" : "not finite in " + output};
}

Verdict judge_damaged_copy(const EditedCase& original, const std::vector<Damage>& damages,
                           int step_limit, const ScratchDirectory& files) {
  // Outputs of an earlier trial would otherwise be searched as if this run had written them.
  for (const fs::directory_entry& earlier : fs::directory_iterator(files.directory().path())) {
    fs::remove_all(earlier);
  }
  files.copy_case(original.directory().path());
  for (const Damage& damage : damages) damage.apply(files);
  return judge_run(files, step_limit);
}

}  // namespace pelmaridon
