#include "output/later_outputs.hpp"

#include <algorithm>
#include <string>

#include "output/restart/restart_file.hpp"
#include "support/own_files.hpp"

namespace pelmaridon {
namespace {

/// The files of the restart schedule from the present to the end day, named by the days that
/// the schedule gives, and the file of a stop. The restart file that the run has read is read
/// whole at the start, so a new file may take its name.
void add_restart_files(const Model& model, FileSet& files) {
  const auto is_read = [&](const std::string& name) {
    return model.options.restart_input_on &&
           Directory::comparable_name(name) ==
               Directory::comparable_name(model.files.restart_file_name);
  };
  // Each is replaced whole, by a new file renamed into its place.
  const auto add = [&](const std::string& name) {
    if (is_read(name)) {
      files.add_replaced_input(name);
    } else {
      files.add_later(name, true);
    }
  };
  add(std::string(stop_restart_file_name));

  OutputSchedule restart = model.outputs.restart;
  // Beyond this a schedule is taken to be broken; its files are found when they are written.
  constexpr int most_files = 100'000;
  for (int count = 0; restart.on && count < most_files; ++count) {
    const double day =
        std::max(model.time.JDAY, std::min(restart.next_output_day, restart.next_date()));
    if (!within_run(day, model.time.end_day)) break;
    add(restart_file_name(day, restart.frequency()));
    restart.advance(day);
    if (std::min(restart.next_output_day, restart.next_date()) <= day) break;
  }
}

}  // namespace

void add_later_outputs(const Model& model, FileSet& files) {
  add_restart_files(model, files);
  for (const std::string_view name : files_touched_first) files.add_later(std::string(name));
  if (model.options.initial_water_level_on && !model.options.restart_input_on) {
    files.add_later(std::string(steady_level_check_file_name));
  }
}

}  // namespace pelmaridon
