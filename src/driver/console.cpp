#include "driver/console.hpp"

#include <cstddef>
#include <cstdlib>
#include <ostream>
#include <string>

#include "driver/run_model.hpp"
#include "support/record.hpp"
#include "support/text.hpp"

namespace pelmaridon {
namespace {

constexpr int end_text_length = 72;

std::string warnings_text(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " warning" : " warnings") + " about the input";
}

class ProgressLines : public RunObserver {
 public:
  ProgressLines(std::ostream& out, std::ostream& errors) : out_(out), errors_(errors) {}

  /// The modeller learns of doubtful input before waiting for the run's results. The records of
  /// the series are checked only as the run reaches them, so this counts what the set-up and the
  /// first records hold.
  void run_started(const Model& model) override {
    for (const std::string& line : model.warnings.at_start()) errors_ << line << '\n' << std::flush;
    counted_at_start_ = model.warnings.input.count();
    if (counted_at_start_ == 0) return;
    errors_ << warnings_text(counted_at_start_)
            << " found at start, each with its place, in hm.wrn\n"
            << std::flush;
  }

  /// After a set-up that failed, or when later records of the series added to them.
  void run_ended(const RunOutcome& outcome) const {
    const std::size_t count = outcome.input_warning_count;
    if (count <= counted_at_start_) return;
    errors_ << warnings_text(count) << " in all, each with its place, in hm.wrn\n" << std::flush;
  }

  void show_status(const Model& model, int /*JW*/) override {
    const TimeControl& time = model.time;
    Record line;
    line.text("JDAY = ").fixed(time.JDAY, 10, 3).text(" DLT = ").fixed(time.DLT, 6, 0);
    line.text(" DLTAV = ").fixed(time.DLTAV, 6, 0).text(" NV = ").integer(time.NV);
    out_ << line.str() << '\n' << std::flush;
  }

  /// Nobody can press Stop at a console.
  bool may_stop() const override { return false; }

 private:
  std::ostream& out_;
  std::ostream& errors_;
  std::size_t counted_at_start_ = 0;
};

}  // namespace

int run_in_console(const Directory& directory, std::ostream& out, std::ostream& errors) {
  ProgressLines progress(out, errors);
  const RunOutcome outcome = run_model(directory, progress);
  errors << outcome.error_text << std::flush;
  progress.run_ended(outcome);
  out << pad_right(outcome.stop_message, end_text_length) << '\n' << std::flush;
  return outcome.ending == RunOutcome::Ending::completed ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace pelmaridon
