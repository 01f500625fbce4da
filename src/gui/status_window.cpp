/*
 * Takes the run-status window through a run: emptied, marked as running, refreshed from the model
 * and the process, marked as ended, closed. The functions keep no state of their own; what they
 * show lives in the dialog, addressed by the ids of the template.
 */
#include "gui/status_window.hpp"

#include "gui/status_fields.hpp"
#include "gui/status_template.hpp"
#include "support/clock.hpp"
#include "support/record.hpp"
#include "support/text.hpp"

namespace pelmaridon {

void clear_status_window(Dialog& window) {
  // Walking the layout itself means that an edit field added to the template is emptied too,
  // unless it is listed as kept.
  for (const Control& control : status_template().controls) {
    const bool kept = control.id == field::start_time || control.id == field::status ||
                      control.id == field::cpu_minutes;
    if (control.kind == Control::Kind::edit_field && !kept) window.set_text(control.id, "");
  }
  window.set_position(field::progress, 0);
}

void update_status_window(Dialog& window, const Model& model, int JW,
                          const ProcessStatus& process) {
  constexpr int longest_directory = 180;
  std::vector<FieldText> fields = model_fields(model, JW);
  fields.push_back({field::current_time, process.current_time_text});
  fields.push_back({field::run_directory, pad_right(process.run_directory, longest_directory)});
  // The process reports seconds: 90 of them become 1.5 minutes.
  fields.push_back({field::cpu_minutes, Record().fixed(process.cpu_seconds / 60.0, 0, 2).str()});
  window.set_texts(fields);
  window.set_position(field::progress, progress_percent(model.time));
}

void show_run_start(Dialog& window) {
  // Run goes off before Stop comes on, so that the two are not offered together.
  for (const ControlId id : {button::run, button::close, button::restart}) {
    window.set_enabled(id, false);
  }
  window.set_enabled(button::stop, true);
  window.set_text(field::end_time, "");
  window.set_text(field::status, "Executing");
}

void show_run_end(Dialog& window, std::string_view stop_message, bool can_restart) {
  // The reverse of the order at the start: Stop goes off before Run comes back.
  window.set_enabled(button::stop, false);
  window.set_enabled(button::restart, can_restart);
  window.set_enabled(button::run, true);
  window.set_enabled(button::close, true);
  // The end text comes last, so that whoever reads it finds the buttons ready.
  window.set_text(field::end_time, WallTime::now().time_text());
  window.set_text(field::status, stop_message);
}

void close_status_window(Dialog& window) { window.end_modal_run(); }

}  // namespace pelmaridon
