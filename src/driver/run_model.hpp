#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "driver/run_observer.hpp"
#include "support/directory.hpp"
#include "support/own_files.hpp"

namespace pelmaridon {

enum class RunStart {
  as_control_file_says,
  from_last_stop,  ///< from "rso.opt", whatever the control file says
};

/// How a run ended.
struct RunOutcome {
  enum class Ending { completed, stopped, abandoned, failed };

  Ending ending = Ending::failed;  ///< when it is `stopped`, this run has written "rso.opt"
  std::string stop_message;        ///< the end text
  std::string error_text;          ///< what "hm.err" holds
  bool close_window = false;       ///< the end day was reached, and the control file asks for it
  std::size_t input_warning_count = 0;  ///< of the whole run, as "hm.wrn" holds them
  /// Those of the computation, a warning that came again and again counted once.
  std::size_t computation_warning_count = 0;
  std::size_t wide_value_count = 0;  ///< fields of output files that a value was too wide for
  /// "hm.wrn" holds, before these, what the runs told that the run went on from.
  bool warnings_follow_earlier = false;
};

/// One whole run in a directory. Whatever goes wrong ends the run and not the process.
RunOutcome run_model(const Directory& directory, RunObserver& observer,
                     RunStart start = RunStart::as_control_file_says);

}  // namespace pelmaridon
