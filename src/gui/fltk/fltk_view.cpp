/*
 * Shows a dialog in an FLTK window. Pressed widgets land in FLTK's queue, from which
 * wait_for_press takes them and returns their argument as the identifier; show passes new state to
 * the widgets. The modal run calls the two in turn.
 */
#include "gui/fltk/fltk_view.hpp"

#include <algorithm>
#include <chrono>
#include <map>

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>

#include "gui/fltk/widgets.hpp"

namespace pelmaridon {
namespace {

constexpr std::chrono::milliseconds frame_length{50};

// A window larger than the work area gets an offset of 0, so its top left corner stays in reach:
// 1006 pixels on a width of 800 would otherwise start at -103.
Box centred_on_screen(Box box) {
  Box screen;
  Fl::screen_work_area(screen.x, screen.y, screen.width, screen.height);
  box.x = screen.x + std::max(0, (screen.width - box.width) / 2);
  box.y = screen.y + std::max(0, (screen.height - box.height) / 2);
  return box;
}

class FltkView : public DialogView {
 public:
  FltkView(const DialogTemplate& layout, const Box& place)
      : window_(place.x, place.y, place.width, place.height) {
    window_.copy_label(layout.caption.c_str());
    // Widgets with the default callback join a queue when they are pressed. The argument of the
    // window, which stands for its close box and for Escape, is `no_id`.
    window_.callback(Fl_Widget::default_callback);
    for (const Control& control : layout.controls) {
      ControlWidget& widget = add_widget(window_, control);
      if (control.id != no_id) widgets_[control.id] = &widget;
    }
    window_.end();
  }

  void show(const DialogState& state) override {
    // `shown_` starts empty, so the first state with an entry gets past this test, and the widgets
    // have their values before the window appears.
    if (state == shown_) return;
    for (const auto& [id, control] : state) widgets_.at(id)->present(control);
    shown_ = state;
    if (!window_.shown()) window_.show();
  }

  std::optional<ControlId> wait_for_press() override {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point frame_end = Clock::now() + frame_length;
    for (;;) {
      // The queue is read before the time is checked, so a press during the last wait is still
      // returned in this frame.
      if (const Fl_Widget* pressed = Fl::readqueue()) {
        return static_cast<ControlId>(pressed->argument());
      }
      const std::chrono::duration<double> rest = frame_end - Clock::now();
      if (rest.count() <= 0) return std::nullopt;
      Fl::wait(rest.count());
    }
  }

 private:
  Fl_Double_Window window_;  ///< owns the widgets
  std::map<ControlId, ControlWidget*> widgets_;
  DialogState shown_;
};

}  // namespace

std::unique_ptr<DialogView> make_fltk_view(const DialogTemplate& layout) {
  const Box place = centred_on_screen(in_pixels(layout.box));
  // Must precede the view, whose widgets take up the text size as they are made.
  choose_appearance();
  return std::make_unique<FltkView>(layout, place);
}

}  // namespace pelmaridon
