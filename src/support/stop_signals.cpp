#include "support/stop_signals.hpp"

#include <array>
#include <csignal>
#include <cstddef>
#include <string>

namespace pelmaridon {
namespace {

constexpr std::array stop_signals = {SIGTERM, SIGINT, SIGHUP};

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
  for (const int other : stop_signals) sigaddset(&action.sa_mask, other);
  // The run's reads and writes go on where a signal found them, rather than failing.
  action.sa_flags = SA_RESTART;
  sigaction(signal, &action, nullptr);
}

void note_signal(int signal) {
  if (first_signal == 0) {
    first_signal = signal;
    return;
  }
  // Asked again while it ends: the process ends now, of this signal, as if it had not been caught.
  // Both calls are safe in a handler; the signal is delivered once the handler returns.
  set_action(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace

struct StopSignals::Earlier {
  std::array<struct sigaction, stop_signals.size()> stops{};
  struct sigaction pipe {};
};

StopSignals::StopSignals() : earlier_(std::make_unique<Earlier>()) {
  first_signal = 0;
  for (std::size_t n = 0; n < stop_signals.size(); ++n) {
    sigaction(stop_signals[n], nullptr, &earlier_->stops[n]);
    if (earlier_->stops[n].sa_handler != SIG_IGN) set_action(stop_signals[n], note_signal);
  }
  sigaction(SIGPIPE, nullptr, &earlier_->pipe);
  set_action(SIGPIPE, SIG_IGN);
}

StopSignals::~StopSignals() {
  for (std::size_t n = 0; n < stop_signals.size(); ++n) {
    sigaction(stop_signals[n], &earlier_->stops[n], nullptr);
  }
  sigaction(SIGPIPE, &earlier_->pipe, nullptr);
}

int StopSignals::received() const { return first_signal; }

std::string StopSignals::name(int signal) {
  switch (signal) {
    case SIGTERM:
      return "SIGTERM";
    case SIGINT:
      return "SIGINT";
    case SIGHUP:
      return "SIGHUP";
    default:
      return "signal " + std::to_string(signal);
  }
}

}  // namespace pelmaridon
