#include "gui/fltk/widgets.hpp"

#include <cctype>
#include <cstring>

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Progress.H>
#include <FL/fl_draw.H>

namespace pelmaridon {
namespace {

constexpr int text_size = 12;   ///< [pixels]
constexpr int text_margin = 3;  ///< [pixels]

constexpr Fl_Color border_colour = FL_FREE_COLOR;
constexpr Fl_Boxtype bordered_box = FL_FREE_BOXTYPE;

void draw_bordered_box(int x, int y, int width, int height, Fl_Color fill) {
  fl_rectf(x, y, width, height, fill);
  fl_rect(x, y, width, height, border_colour);
}

class Label : public Fl_Widget, public ControlWidget {
 public:
  Label(const Control& control, const Box& box)
      : Fl_Widget(box.x, box.y, box.width, box.height, control.caption) {}

  void draw() override { draw_label(x(), y(), w(), h(), FL_ALIGN_LEFT); }
};

/// A frame whose top edge runs through its caption.
class GroupBox : public Label {
 public:
  using Label::Label;

  void draw() override {
    const int drop = text_size / 2;
    fl_rect(x(), y() + drop, w(), h() - drop, border_colour);

    fl_font(FL_HELVETICA_BOLD, text_size);
    const int left = x() + 2 * text_margin;
    const int width = static_cast<int>(fl_width(label())) + 2 * text_margin;
    fl_rectf(left, y(), width, text_size, color());
    fl_color(labelcolor());
    fl_draw(label(), left, y(), width, text_size, FL_ALIGN_CENTER);
  }
};

class EditField : public Fl_Input, public ControlWidget {
 public:
  EditField(const Control& control, const Box& box)
      : Fl_Input(box.x, box.y, box.width, box.height),
        alignment_(control.alignment),
        tab_stop_(control.tab_stop) {
    this->box(bordered_box);
    when(FL_WHEN_NEVER);
  }

  void present(const ControlState& state) override {
    if (state.text == value()) return;
    // Someone who has scrolled along a long list stays where they are.
    const int cursor = position();
    const int selection_start = mark();
    value(state.text.c_str());
    position(cursor, selection_start);
    redraw();
  }

  int handle(int event) override {
    // A click gives a field the focus without asking. Otherwise only the Tab key may, so that the
    // focus does not land here when a button that had it is disabled.
    const bool offered_focus = event == FL_FOCUS && Fl::focus() != this;
    if (offered_focus && !(tab_stop_ && Fl::event_key() == FL_Tab)) return 0;
    if (event == FL_FOCUS || event == FL_UNFOCUS) redraw();
    return Fl_Input::handle(event);
  }

 protected:
  /// An Fl_Input keeps its text at the left, as this field does while it is edited or overfull.
  void draw() override {
    fl_font(textfont(), textsize());
    const int room = w() - 2 * text_margin;
    if (alignment_ == Control::Alignment::left || Fl::focus() == this || fl_width(value()) > room) {
      return Fl_Input::draw();
    }
    draw_box();
    fl_color(textcolor());
    const Fl_Align side =
        alignment_ == Control::Alignment::right ? FL_ALIGN_RIGHT : FL_ALIGN_CENTER;
    fl_draw(value(), x() + text_margin, y(), room, h(), side, nullptr, /*draw_symbols=*/0);
  }

 private:
  Control::Alignment alignment_;
  bool tab_stop_;
};

class PushButton : public Fl_Button, public ControlWidget {
 public:
  PushButton(const Control& control, const Box& box)
      : Fl_Button(box.x, box.y, box.width, box.height, control.caption) {
    this->box(FL_THIN_UP_BOX);
    argument(control.id);
    // Left to itself, FLTK would take the bare letter too, and a stray "r" would start a run.
    if (const char* mark = std::strchr(control.caption, '&')) {
      shortcut(FL_ALT | std::tolower(mark[1]));
    }
  }

  void present(const ControlState& state) override { state.enabled ? activate() : deactivate(); }
};

class ProgressBar : public Fl_Progress, public ControlWidget {
 public:
  explicit ProgressBar(const Box& box) : Fl_Progress(box.x, box.y, box.width, box.height) {
    this->box(bordered_box);
    color(FL_BACKGROUND2_COLOR, FL_SELECTION_COLOR);
  }

  void present(const ControlState& state) override {
    const auto position = static_cast<float>(state.position);
    if (position != value()) value(position);
  }
};

}  // namespace

void choose_appearance() {
  FL_NORMAL_SIZE = text_size;
  Fl::set_boxtype(bordered_box, draw_bordered_box, 2, 2, 4, 4);
  Fl::background(236, 236, 236);
  Fl::set_color(FL_SELECTION_COLOR, 42, 110, 176);
  Fl::set_color(border_colour, 184, 184, 184);
}

ControlWidget& add_widget(Fl_Group& group, const Control& control) {
  const auto add = [&group](auto* widget) -> ControlWidget& {
    group.add(widget);
    return *widget;
  };
  const Box box = in_pixels(control.box);
  switch (control.kind) {
    case Control::Kind::group_box:
      return add(new GroupBox(control, box));
    case Control::Kind::edit_field:
      return add(new EditField(control, box));
    case Control::Kind::push_button:
      return add(new PushButton(control, box));
    case Control::Kind::progress_bar:
      return add(new ProgressBar(box));
    case Control::Kind::label:
      break;
  }
  return add(new Label(control, box));
}

}  // namespace pelmaridon
