#pragma once

#include <iosfwd>
#include <string_view>

#include "gui/dialog.hpp"
#include "support/directory.hpp"

namespace pelmaridon {

/// The directory that a command argument names, by its full path. Without an argument, or with one
/// that names no directory, it is the working directory; `out` is told of a wrong name.
Directory find_run_directory(std::string_view argument, std::ostream& out);

/// Runs the status window in a view of `status_template`, until the window is closed and the last
/// run has let go of its files.
void gui_main(DialogView& view, const Directory& directory, std::ostream& errors);

}  // namespace pelmaridon
