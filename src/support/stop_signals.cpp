#include "support/stop_signals.hpp"

#include <array>
#include <csignal>
#include <cstddef>
#include <string>
#include <utility>

namespace pelmaridon {
namespace {

/// Each with the name that a message gives it.
constexpr std::array<std::pair<int, const char*>, 6> stop_signals = {{
    {SIGTERM, "SIGTERM"},
    {SIGINT, "SIGINT"},
    {SIGHUP, "SIGHUP"},
    {SIGUSR1, "SIGUSR1"},
    {SIGUSR2, "SIGUSR2"},
    {SIGXCPU, "SIGXCPU"},
}};

/// Signals that would end the process in place of an error that the run reports: a reader gone
/// from a pipe (SIGPIPE), a file grown to the limit on its size (SIGXFSZ).
constexpr std::array failing_writes = {SIGPIPE, SIGXFSZ};

/// The one state of the program that is not a run's: a signal handler may do no more than set a
/// flag of this type, and it can reach only what is static.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
volatile std::sig_atomic_t first_signal = 0;

void set_action(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  // While one of them is being noted, the others wait, so that two that come together cannot both
  // be taken for the first.
  sigemptyset(&action.sa_mask);
  for (const auto& [other, name] : stop_signals) sigaddset(&action.sa_mask, other);
  // A write that waits for a reader of standard output gives way to the stop rather than going
  // on where the signal found it; the writes of the console look again at what has come.
  action.sa_flags = 0;
  sigaction(signal, &action, nullptr);
}

void note_signal(int signal) {
  if (first_signal == 0) {
    first_signal = signal;
    return;
  }
  // Past its soft limit on processor time, the system repeats SIGXCPU every second until the hard
  // limit ends the process: that is no one asking again.
  if (signal == SIGXCPU) return;
  // Asked again while it ends: the process ends now, of this signal, as if it had not been caught.
  // Both calls are safe in a handler; the signal is delivered once the handler returns.
  set_action(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace

struct StopSignals::Earlier {
  std::array<struct sigaction, stop_signals.size()> stops{};
  std::array<struct sigaction, failing_writes.size()> writes{};
};

StopSignals::StopSignals() : earlier_(std::make_unique<Earlier>()) {
  first_signal = 0;
  for (std::size_t n = 0; n < stop_signals.size(); ++n) {
    const int signal = stop_signals[n].first;
    sigaction(signal, nullptr, &earlier_->stops[n]);
    if (earlier_->stops[n].sa_handler != SIG_IGN) set_action(signal, note_signal);
  }
  for (std::size_t n = 0; n < failing_writes.size(); ++n) {
    sigaction(failing_writes[n], nullptr, &earlier_->writes[n]);
    set_action(failing_writes[n], SIG_IGN);
  }
}

StopSignals::~StopSignals() {
  for (std::size_t n = 0; n < stop_signals.size(); ++n) {
    sigaction(stop_signals[n].first, &earlier_->stops[n], nullptr);
  }
  for (std::size_t n = 0; n < failing_writes.size(); ++n) {
    sigaction(failing_writes[n], &earlier_->writes[n], nullptr);
  }
}

int StopSignals::received() const { return first_signal; }

std::string StopSignals::name(int signal) {
  for (const auto& [stop, name] : stop_signals) {
    if (stop == signal) return name;
  }
  return "signal " + std::to_string(signal);
}

}  // namespace pelmaridon
