// The console program: one run in the working directory.

#include <iostream>

#include "driver/console.hpp"
#include "support/stop_signals.hpp"

int main() {
  const pelmaridon::StopSignals signals;
  return pelmaridon::run_in_console(pelmaridon::Directory(), std::cout, std::cerr, &signals);
}
