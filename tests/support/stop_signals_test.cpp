#include "support/stop_signals.hpp"

#include <cerrno>
#include <csignal>
#include <unistd.h>

#include <gtest/gtest.h>

namespace pelmaridon {
namespace {

void (*action_of(int signal))(int) {
  struct sigaction action {};
  sigaction(signal, nullptr, &action);
  return action.sa_handler;
}

TEST(StopSignals, TheFirstSignalIsNotedAndTheEarlierActionsComeBack) {
  std::signal(SIGHUP, SIG_IGN);  // as nohup leaves it
  {
    const StopSignals signals;
    EXPECT_EQ(signals.received(), 0);
    std::raise(SIGINT);
    EXPECT_EQ(signals.received(), SIGINT);
    EXPECT_EQ(StopSignals::name(signals.received()), "SIGINT");
    EXPECT_EQ(action_of(SIGHUP), SIG_IGN);

    // A pipe whose reader has gone fails the write instead of ending the process.
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    close(ends[0]);
    EXPECT_EQ(write(ends[1], "x", 1), -1);
    EXPECT_EQ(errno, EPIPE);
    close(ends[1]);
  }
  EXPECT_EQ(action_of(SIGHUP), SIG_IGN);
  for (const int signal : {SIGTERM, SIGINT, SIGPIPE, SIGUSR1, SIGXCPU, SIGXFSZ}) {
    EXPECT_EQ(action_of(signal), SIG_DFL) << signal;
  }
  std::signal(SIGHUP, SIG_DFL);
}

/// Past its soft limit on processor time, the system sends SIGXCPU every second: the repeats are
/// the same notice, not a second request that would end the process at once. A file grown to its
/// limit sends SIGXFSZ, which would end the process before its write could fail.
TEST(StopSignals, RepeatedProcessorTimeNoticesAndAFileSizeLimitEndNothing) {
  const StopSignals signals;
  std::raise(SIGXCPU);
  std::raise(SIGXCPU);
  std::raise(SIGXFSZ);
  EXPECT_EQ(signals.received(), SIGXCPU);
  EXPECT_EQ(StopSignals::name(SIGXCPU), "SIGXCPU");
  EXPECT_EQ(StopSignals::name(SIGUSR2), "SIGUSR2");
}

}  // namespace
}  // namespace pelmaridon
