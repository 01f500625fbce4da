// The console program: one run in the working directory.

#include <cstdlib>
#include <iostream>
#include <unistd.h>

#include "driver/console.hpp"
#include "support/console_stream.hpp"
#include "support/standard_streams.hpp"
#include "support/stop_signals.hpp"

int main(int argc, char** /*argv*/) {
  if (!pelmaridon::open_missing_standard_streams()) {
    // Said on standard error if it is open; nothing has been read or written.
    std::cerr << "The null device could not be opened in place of a closed standard stream\n";
    return EXIT_FAILURE;
  }
  // A directory given here would be taken for the case, while the run went on in the working
  // directory: so nothing is run, and nothing touched.
  if (argc > 1) {
    std::cerr << "usage: pelmaridon (no arguments: it runs the case in the working directory)\n";
    constexpr int usage_status = 2;
    return usage_status;
  }
  const pelmaridon::StopSignals signals;
  // A reader that does not read may slow the run, but never keeps it from stopping.
  const auto stopped = [&signals] { return signals.received() != 0; };
  pelmaridon::ConsoleStream out(STDOUT_FILENO, stopped);
  pelmaridon::ConsoleStream errors(STDERR_FILENO, stopped);
  return pelmaridon::run_in_console(pelmaridon::Directory(), out, errors, &signals);
}
