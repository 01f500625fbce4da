#pragma once

#include <string>
#include <string_view>

#include "gui/dialog.hpp"
#include "model/model.hpp"

namespace pelmaridon {

/// Empties the fields before a run. Start, Status and CPU keep their texts.
void clear_status_window(Dialog& window);

/// What the window shows of the process that runs the model.
struct ProcessStatus {
  std::string current_time_text;  ///< "hh:mm:ss"
  double cpu_seconds = 0;
  std::string run_directory;
};

/// Fills the fields from the model, with the weather and the surface of waterbody JW.
void update_status_window(Dialog& window, const Model& model, int JW, const ProcessStatus& process);

/// Shows that a run is under way, and leaves only Stop to press.
void show_run_start(Dialog& window);

/// Shows the time and the text of the end, and offers what can be done next.
void show_run_end(Dialog& window, std::string_view stop_message, bool can_restart);

/// Ends the window's modal run, as its Close button does.
void close_status_window(Dialog& window);

}  // namespace pelmaridon
