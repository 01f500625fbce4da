#pragma once

#include <FL/Fl_Group.H>

#include "gui/dialog.hpp"

namespace pelmaridon {

/// The widget of one control.
class ControlWidget {
 public:
  virtual ~ControlWidget() = default;

  /// Has the widget drawn again only if its look changes.
  virtual void present(const ControlState& /*state*/) {}
};

/// Sets the colours, the borders and the size of text, for the widgets made afterwards.
void choose_appearance();

/// Makes the widget of a control. The group owns it, and a button's argument is its identifier.
ControlWidget& add_widget(Fl_Group& group, const Control& control);

}  // namespace pelmaridon
