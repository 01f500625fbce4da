#pragma once

#include <memory>

#include "gui/dialog.hpp"

namespace pelmaridon {

/// A window, still hidden, in the middle of the screen that the mouse is on. Where there is no
/// display, this ends the process with a message.
std::unique_ptr<DialogView> make_fltk_view(const DialogTemplate& layout);

}  // namespace pelmaridon
