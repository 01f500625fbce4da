#include "driver/console.hpp"

#include <cstddef>
#include <cstdlib>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "driver/run_model.hpp"
#include "support/record.hpp"
#include "support/stop_signals.hpp"
#include "support/text.hpp"

namespace pelmaridon {
namespace {

constexpr int end_text_length = 72;

std::string counted(std::size_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + ' ' + std::string(count == 1 ? one : many);
}

std::string warnings_text(std::size_t count) {
  return counted(count, "warning", "warnings") + " about the input";
}

/// All warnings of a run, as "2 warnings about the input, 1 warning of the computation and 3
/// values too wide for their fields".
std::string all_warnings_text(const RunOutcome& outcome) {
  std::vector<std::string> parts;
  if (outcome.input_warning_count > 0) parts.push_back(warnings_text(outcome.input_warning_count));
  if (outcome.computation_warning_count > 0) {
    parts.push_back(counted(outcome.computation_warning_count, "warning", "warnings") +
                    " of the computation");
  }
  if (outcome.wide_value_count > 0) {
    parts.push_back(counted(outcome.wide_value_count, "value too wide for its field",
                            "values too wide for their fields"));
  }
  std::string text;
  for (std::size_t n = 0; n < parts.size(); ++n) {
    if (n > 0) text += n + 1 == parts.size() ? " and " : ", ";
    text += parts[n];
  }
  return text;
}

class ProgressLines : public RunObserver {
 public:
  ProgressLines(std::ostream& out, std::ostream& errors, const StopSignals* signals)
      : out_(out), errors_(errors), signals_(signals) {}

  /// The modeller learns of doubtful input before waiting for the run's results. Every record of
  /// the series that the run is sure to read has been read by now, so this counts them all.
  void run_started(const Model& model) override {
    for (const std::string& line : model.warnings.at_start()) errors_ << line << '\n' << std::flush;
    counted_at_start_ = model.warnings.input.count();
    if (counted_at_start_ == 0) return;
    errors_ << warnings_text(counted_at_start_)
            << " found at start, each with its place, in hm.wrn\n"
            << std::flush;
  }

  /// After a set-up that failed, or when the computation added to them.
  void run_ended(const RunOutcome& outcome) const {
    if (outcome.input_warning_count <= counted_at_start_ &&
        outcome.computation_warning_count == 0 && outcome.wide_value_count == 0) {
      return;
    }
    errors_ << all_warnings_text(outcome)
            << (outcome.warnings_follow_earlier
                    ? " of this run, each with its place, in hm.wrn after those of the runs before "
                      "it\n"
                    : " in all, each with its place, in hm.wrn\n")
            << std::flush;
  }

  /// Once a line could not be written, as when the reader of a pipe has gone, the run goes on to
  /// its end without them.
  void show_status(const Model& model, int /*JW*/) override {
    if (!out_) return;
    const TimeControl& time = model.time;
    Record line;
    line.text("JDAY = ").fixed(time.JDAY, 10, 3).text(" DLT = ").fixed(time.DLT, 6, 0);
    line.text(" DLTAV = ").fixed(time.DLTAV, 6, 0).text(" NV = ").integer(time.NV);
    out_ << line.str() << '\n' << std::flush;
  }

  /// A signal asks for the stop that the window's Stop asks for, between two steps.
  RunRequest request() override { return signal() == 0 ? RunRequest::proceed : RunRequest::stop; }

  std::string stop_reason() const override {
    return signal() == 0 ? std::string() : StopSignals::name(signal());
  }

  /// Nobody can press Stop at a console. A signal can stop it, but the restart file then holds the
  /// derived variables as of their last update, which a restart takes anew before it reads them.
  bool may_stop() const override { return false; }

  [[nodiscard]] int signal() const { return signals_ == nullptr ? 0 : signals_->received(); }

 private:
  std::ostream& out_;
  std::ostream& errors_;
  const StopSignals* signals_;
  std::size_t counted_at_start_ = 0;
};

}  // namespace

int run_in_console(const Directory& directory, std::ostream& out, std::ostream& errors,
                   const StopSignals* signals) {
  ProgressLines progress(out, errors, signals);
  const RunOutcome outcome = run_model(directory, progress);
  errors << outcome.error_text << std::flush;
  progress.run_ended(outcome);
  out << pad_right(outcome.stop_message, end_text_length) << '\n' << std::flush;
  // As a shell reports a program that a signal has ended, so that a batch scheduler sees it.
  constexpr int signal_status_base = 128;
  if (outcome.ending == RunOutcome::Ending::stopped && progress.signal() != 0) {
    return signal_status_base + progress.signal();
  }
  return outcome.ending == RunOutcome::Ending::completed ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace pelmaridon
