#pragma once

#include <memory>
#include <string>

namespace pelmaridon {

/// The signals by which a batch scheduler at its time limit (SIGTERM), a user at the terminal
/// (SIGINT) or a closed terminal (SIGHUP) ask a program to end. While an object of this class
/// lives, the first of them is only noted, so that the program can end in good order; a second ends
/// the process at once, as the signal would have. A reader that has gone from the pipe on standard
/// output no longer ends the process either: the write fails instead (SIGPIPE is ignored).
///
/// A signal that the program was started to ignore, as nohup does SIGHUP, stays ignored.
///
/// The handlers are the process's, so one object at a time, and only in a program that wants them.
class StopSignals {
 public:
  StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;
  /// Gives the signals back the actions that they had before.
  ~StopSignals();

  /// The first of the signals that has come, or 0.
  [[nodiscard]] int received() const;

  /// "SIGTERM", "SIGINT" or "SIGHUP".
  [[nodiscard]] static std::string name(int signal);

 private:
  struct Earlier;
  std::unique_ptr<Earlier> earlier_;  ///< the actions to give back
};

}  // namespace pelmaridon
