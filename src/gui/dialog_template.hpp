#pragma once

#include <span>
#include <string>

namespace pelmaridon {

/// Names a control, or a dialog itself.
using ControlId = int;

inline constexpr ControlId no_id = 0;

/// A rectangle, measured from the top left corner of its dialog.
struct Box {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

/// Templates are laid out in dialog units, of which a line of text is 8 high.
constexpr Box in_pixels(const Box& box) {
  const auto across = [](int units) { return units * 2; };
  const auto down = [](int units) { return units * 7 / 4; };
  return {across(box.x), down(box.y), across(box.width), down(box.height)};
}

struct Control {
  enum class Kind { group_box, label, edit_field, push_button, progress_bar };
  enum class Alignment { left, centred, right };

  Kind kind = Kind::label;
  ControlId id = no_id;
  const char* caption = "";  ///< on a button, "&" marks the letter that presses it with Alt
  Box box;                   ///< [dialog units]
  Alignment alignment = Alignment::left;
  bool tab_stop = false;
};

/// What a dialog of fixed size holds, and where.
struct DialogTemplate {
  ControlId id = no_id;
  std::string caption;
  Box box;                            ///< [dialog units]
  std::span<const Control> controls;  ///< in the order of drawing, which is also the tab order
};

}  // namespace pelmaridon
