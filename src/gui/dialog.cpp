/*
 * Keeps the latest state of a dialog's controls behind one mutex and runs the loop that shows it.
 * Each pass hands the view a copy of the state, then turns a press into a callback or the end of
 * the loop. Callbacks run while the mutex is free, so they may call the setters.
 */
#include "gui/dialog.hpp"

#include <array>
#include <utility>

#include "support/text.hpp"

namespace pelmaridon {

Dialog::Dialog(const DialogTemplate& layout) : id_(layout.id) {
  for (const Control& control : layout.controls) {
    // Controls without an identifier get no entry. The setters use `at`, so an identifier outside
    // the layout throws instead of adding a control.
    if (control.id != no_id) state_.try_emplace(control.id);
  }
}

void Dialog::set_text(ControlId id, std::string_view text) {
  set_texts(std::array{FieldText{id, std::string(text)}});
}

void Dialog::set_texts(std::span<const FieldText> texts) {
  const std::scoped_lock lock(mutex_);
  for (const auto& [id, text] : texts) {
    state_.at(id).text = trim_right(columns(text, 1, longest_text));
  }
}

void Dialog::set_enabled(ControlId id, bool enabled) {
  const std::scoped_lock lock(mutex_);
  state_.at(id).enabled = enabled;
}

void Dialog::set_position(ControlId id, int position) {
  const std::scoped_lock lock(mutex_);
  state_.at(id).position = position;
}

void Dialog::end_modal_run() {
  const std::scoped_lock lock(mutex_);
  ended_ = true;
}

DialogState Dialog::state() const {
  const std::scoped_lock lock(mutex_);
  return state_;
}

bool Dialog::ended() const {
  const std::scoped_lock lock(mutex_);
  return ended_;
}

void Dialog::set_callback(ControlId id, Callback callback) { callbacks_[id] = std::move(callback); }

void Dialog::run_modal(DialogView& view) {
  if (callbacks_.contains(id_)) callbacks_.at(id_)(id_);
  while (!ended()) {
    view.show(state());
    if (const std::optional<ControlId> button = view.wait_for_press()) press(*button);
  }
}

// The close box sends `no_id`, which has no entry in the state, so it must be ruled out before
// `at` is called.
void Dialog::press(ControlId button) {
  // The screen lags by up to a frame, so it may still offer a button that has been disabled.
  if (button != no_id && !state().at(button).enabled) return;
  if (callbacks_.contains(button)) {
    callbacks_.at(button)(button);
  } else {
    end_modal_run();
  }
}

}  // namespace pelmaridon
