#pragma once

#include <iosfwd>

#include "support/directory.hpp"

namespace pelmaridon {

class StopSignals;

/// Runs the model with its progress lines and end text on `out` and its errors on `errors`.
/// Gives the exit status of the process: 0 only when the run ended without an error, and 128 and
/// the signal's number when one of `signals` stopped it, which then left "rso.opt" to go on from.
int run_in_console(const Directory& directory, std::ostream& out, std::ostream& errors,
                   const StopSignals* signals = nullptr);

}  // namespace pelmaridon
