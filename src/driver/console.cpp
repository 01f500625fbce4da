#include "driver/console.hpp"

#include <cstddef>
#include <cstdlib>
#include <ostream>

#include "driver/run_model.hpp"
#include "support/record.hpp"
#include "support/text.hpp"

namespace pelmaridon {
namespace {

constexpr int end_text_length = 72;

class ProgressLines : public RunObserver {
 public:
  ProgressLines(std::ostream& out, std::ostream& errors) : out_(out), errors_(errors) {}

  /// The modeller learns of doubtful input before waiting for the run's results.
  void run_started(const Model& model) override {
    const std::size_t count = model.warnings.input.count();
    if (count == 0) return;
    errors_ << count << (count == 1 ? " warning" : " warnings")
            << " about the input, each with its place, in hm.wrn\n"
            << std::flush;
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
};

}  // namespace

int run_in_console(const Directory& directory, std::ostream& out, std::ostream& errors) {
  ProgressLines progress(out, errors);
  const RunOutcome outcome = run_model(directory, progress);
  errors << outcome.error_text << std::flush;
  out << pad_right(outcome.stop_message, end_text_length) << '\n' << std::flush;
  return outcome.ending == RunOutcome::Ending::completed ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace pelmaridon
