// The console program: one run in the working directory.

#include <cstdlib>
#include <iostream>

#include "driver/console.hpp"
#include "support/standard_streams.hpp"
#include "support/stop_signals.hpp"

int main() {
  if (!pelmaridon::open_missing_standard_streams()) return EXIT_FAILURE;
  const pelmaridon::StopSignals signals;
  return pelmaridon::run_in_console(pelmaridon::Directory(), std::cout, std::cerr, &signals);
}
