/*
 * Starts, stops and prioritises model runs from the buttons of the status window, with one worker
 * thread at a time. The window thread leaves its wishes in two atomics and the worker's stop
 * token; the worker polls them through its observer and answers by setting controls of the dialog.
 * A run passes from start_run to work, which ends by showing the outcome or closing the window.
 */
#include "gui/run_control.hpp"

#include <array>
#include <ostream>
#include <system_error>
#include <utility>

#include "gui/status_template.hpp"
#include "gui/status_window.hpp"
#include "support/clock.hpp"

namespace pelmaridon {
namespace {

struct PriorityButton {
  ControlId id;
  ThreadPriority priority;
};

constexpr std::array<PriorityButton, 6> priority_buttons{{
    {button::idle, ThreadPriority::idle},
    {button::lowest, ThreadPriority::lowest},
    {button::low, ThreadPriority::low},
    {button::normal, ThreadPriority::normal},
    {button::high, ThreadPriority::high},
    {button::highest, ThreadPriority::highest},
}};

}  // namespace

/// The worker's side: it shows one run in the window, and passes the user's wishes on to it.
class RunControl::Observer : public RunObserver {
 public:
  Observer(const RunControl& control, std::stop_token window_closed)
      : control_(control),
        window_closed_(std::move(window_closed)),
        process_{.run_directory = control.directory_.path()} {}

  // Without restart input, the start time is set anew to the moment of this call. With it, that
  // field is left alone, and the waterbodies with screen output are shown at once.
  void run_started(const Model& model) override {
    process_.current_time_text = WallTime::now().time_text();
    if (!model.options.restart_input_on) {
      control_.window_.set_text(field::start_time, process_.current_time_text);
      return;
    }
    for (const int JW : model.waterbodies.numbers()) {
      if (model.waterbodies(JW).outputs.screen.on) show_status(model, JW);
    }
  }

  /// The time of day that an update shows is that of the update before it.
  void show_status(const Model& model, int JW) override {
    process_.cpu_seconds = process_cpu_seconds();
    update_status_window(control_.window_, model, JW, process_);
    process_.current_time_text = WallTime::now().time_text();
  }

  // The order gives precedence: a closed window abandons the run even if Stop was pressed too. The
  // chosen priority is compared with the one last applied, so set_thread_priority is called only
  // after a change.
  RunRequest request() override {
    if (window_closed_.stop_requested()) return RunRequest::abandon;
    if (control_.gui_stop_requested_) return RunRequest::stop;
    if (const ThreadPriority chosen = control_.priority_; chosen != priority_) {
      priority_ = chosen;
      set_thread_priority(chosen);
    }
    return RunRequest::proceed;
  }

 private:
  const RunControl& control_;
  std::stop_token window_closed_;
  ProcessStatus process_;
  ThreadPriority priority_ = ThreadPriority::normal;
};

RunControl::RunControl(Dialog& window, Directory directory, std::ostream& errors)
    : window_(window), directory_(std::move(directory)), errors_(errors) {
  window_.set_text(field::status, "Pending execution");
  window_.set_enabled(button::restart, directory_.has_input(stop_restart_file_name));
  // Run stays disabled because the modal run starts the first run itself, through the callback
  // stored under status_window_id.
  window_.set_enabled(button::run, false);
  window_.set_enabled(button::stop, false);

  // Close needs no callback: without one, a button ends the modal run.
  const auto callback = [this](ControlId id) { on_status_button(id); };
  window_.set_callback(status_window_id, callback);
  for (const ControlId id : {button::run, button::stop, button::restart}) {
    window_.set_callback(id, callback);
  }
  for (const PriorityButton& choice : priority_buttons) window_.set_callback(choice.id, callback);
}

// Only the priority buttons reach the default case, since the constructor registers this callback
// for no others beyond those named here.
void RunControl::on_status_button(ControlId id) {
  switch (id) {
    case status_window_id:
    case button::run:
      return start_run(RunStart::as_control_file_says);
    case button::restart:
      return start_run(RunStart::from_last_stop);
    case button::stop:
      return stop_run();
    default:
      return choose_priority(id);
  }
}

void RunControl::start_run(RunStart start) {
  // The last worker has enabled this button, but may not yet have finished with the window.
  if (worker_.joinable()) worker_.join();

  // A restart skips this, so the fields and the start time of the stopped run stay in the window.
  if (start == RunStart::as_control_file_says) {
    clear_status_window(window_);
    window_.set_text(field::start_time, WallTime::now().time_text());
  }
  // Reset after the join and before the new thread starts; otherwise a Stop meant for the last run
  // would end the new one at its first request.
  gui_stop_requested_ = false;
  priority_ = ThreadPriority::normal;

  // This comes before the worker, or it could undo what a run that fails at once has shown.
  show_run_start(window_);
  try {
    // The token is triggered when `worker_` is destroyed, which is how closing the window reaches
    // the observer as `abandon`. The join at the top of start_run does not trigger it.
    worker_ = std::jthread([this, start](const std::stop_token& closed) { work(start, closed); });
  } catch (const std::system_error& error) {
    show_run_end(window_, std::string("Could not start the run: ") + error.what(),
                 start == RunStart::from_last_stop);
  }
}

void RunControl::stop_run() {
  gui_stop_requested_ = true;
  window_.set_enabled(button::stop, false);
}

// Disables the pressed button and enables the others, so the disabled one marks the current
// choice. The worker applies it at its next request.
void RunControl::choose_priority(ControlId pressed) {
  for (const auto& [id, priority] : priority_buttons) {
    window_.set_enabled(id, id != pressed);
    if (id == pressed) priority_ = priority;
  }
}

void RunControl::work(RunStart start, const std::stop_token& window_closed) {
  Observer observer(*this, window_closed);
  const RunOutcome outcome = run_model(directory_, observer, start);
  errors_ << outcome.error_text << std::flush;
  if (outcome.close_window) {
    close_status_window(window_);
  } else {
    show_run_end(window_, outcome.stop_message, outcome.ending == RunOutcome::Ending::stopped);
  }
}

}  // namespace pelmaridon
