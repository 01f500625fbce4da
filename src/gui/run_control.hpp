#pragma once

#include <atomic>
#include <iosfwd>
#include <stop_token>
#include <thread>

#include "driver/run_model.hpp"
#include "gui/dialog.hpp"
#include "gui/thread_priority.hpp"
#include "support/directory.hpp"

namespace pelmaridon {

/// The buttons of the status window, and the worker thread that runs the model for them.
///
/// Its destruction abandons a run that is under way, and waits until the run's files are closed.
class RunControl {
 public:
  /// Prepares the window, whose modal run will start the first run. Runs that fail say why on
  /// `errors`.
  RunControl(Dialog& window, Directory directory, std::ostream& errors);

 private:
  class Observer;

  void on_status_button(ControlId id);
  void start_run(RunStart start);
  void stop_run();
  void choose_priority(ControlId pressed);
  void work(RunStart start, const std::stop_token& window_closed);

  Dialog& window_;
  const Directory directory_;
  std::ostream& errors_;

  // Written by the window thread; the worker looks at them before every step.
  std::atomic<bool> gui_stop_requested_ = false;
  std::atomic<ThreadPriority> priority_ = ThreadPriority::normal;

  std::jthread worker_;  ///< last, so that it is joined while all that it uses still exists
};

}  // namespace pelmaridon
