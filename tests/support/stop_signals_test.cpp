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
  for (const int signal : {SIGTERM, SIGINT, SIGPIPE}) EXPECT_EQ(action_of(signal), SIG_DFL);
  std::signal(SIGHUP, SIG_DFL);
}

}  // namespace
}  // namespace pelmaridon
