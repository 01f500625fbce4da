#pragma once

#include <string>

#include "model/model.hpp"

namespace pelmaridon {

/// What the user wants of a run that is under way.
enum class RunRequest {
  proceed,
  stop,     ///< end it in good order, with a restart file to go on from
  abandon,  ///< end it at once: close its files and write nothing more
};

/// Whoever watches a run: the console or the status window. All calls come on the run's thread.
class RunObserver {
 public:
  RunObserver() = default;
  RunObserver(const RunObserver&) = delete;
  RunObserver& operator=(const RunObserver&) = delete;
  virtual ~RunObserver() = default;

  /// The input has been read and the outputs are open; no step has been taken.
  virtual void run_started(const Model& /*model*/) {}

  /// The screen output of waterbody JW is due.
  virtual void show_status(const Model& /*model*/, int /*JW*/) {}

  /// Asked before every step, and once more at the end.
  virtual RunRequest request() { return RunRequest::proceed; }

  /// Who asked for the stop, when its user did not: the run then says so in "hm.err".
  virtual std::string stop_reason() const { return {}; }

  /// Whether `request` may ever ask for a stop. A run that may be stopped after any step keeps its
  /// derived variables current in every step, as a scheduled restart file would hold them.
  virtual bool may_stop() const { return true; }
};

}  // namespace pelmaridon
