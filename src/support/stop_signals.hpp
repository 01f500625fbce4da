#pragma once

#include <memory>
#include <string>

namespace pelmaridon {

/// The signals by which a program is asked to end: by a batch scheduler at its time limit
/// (SIGTERM) or as the notice that it sends some time before (SIGUSR1, SIGUSR2), by a user at the
/// terminal (SIGINT), by a closed terminal (SIGHUP), or by the soft limit on processor time
/// (SIGXCPU). While an object of this class lives, the first of them is only noted, so that the
/// program can end in good order; a second ends the process at once, as the signal would have
/// (but for SIGXCPU, which the system itself repeats every second).
///
/// A write that cannot be done no longer ends the process either, but fails with an error that
/// the run reports: one to a pipe whose reader has gone (SIGPIPE is ignored), and one past the
/// limit on the size of a file (SIGXFSZ is ignored).
///
/// A call that waits when one of them comes, as a write to a pipe that nobody reads, is broken off
/// rather than restarted, so that its caller can see the stop.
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

  /// Such as "SIGTERM".
  [[nodiscard]] static std::string name(int signal);

 private:
  struct Earlier;
  std::unique_ptr<Earlier> earlier_;  ///< the actions to give back
};

}  // namespace pelmaridon
