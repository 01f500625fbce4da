/*
 * Settles the run directory, and joins the dialog, its run control and the view for one session.
 */
#include "gui/gui_main.hpp"

#include <filesystem>
#include <ostream>
#include <system_error>

#include "gui/run_control.hpp"
#include "gui/status_template.hpp"

namespace pelmaridon {

Directory find_run_directory(std::string_view argument, std::ostream& out) {
  namespace fs = std::filesystem;
  std::error_code error;
  // The added "." makes a plain file fail as not a directory, and turns an empty argument into the
  // working directory.
  const fs::path path = fs::canonical(fs::path(argument) / ".", error);
  if (!error) return Directory(path.string());

  if (error == std::errc::no_such_file_or_directory) {
    out << "The directory does not exist: " << argument << '\n' << std::flush;
  } else if (error == std::errc::not_a_directory) {
    out << "This is not a directory: " << argument << '\n' << std::flush;
  }
  return Directory(fs::current_path(error).string());
}

void gui_main(DialogView& view, const Directory& directory, std::ostream& errors) {
  // Declared before the control, so that it outlives the worker thread, which the control's
  // destruction joins.
  Dialog run_status_window(status_template());
  RunControl control(run_status_window, directory, errors);
  run_status_window.run_modal(view);
}

}  // namespace pelmaridon
