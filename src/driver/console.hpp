#pragma once

#include <iosfwd>

#include "support/directory.hpp"

namespace pelmaridon {

/// Runs the model with its progress lines and end text on `out` and its errors on `errors`.
/// Gives the exit status of the process: 0 only when the run ended without an error.
int run_in_console(const Directory& directory, std::ostream& out, std::ostream& errors);

}  // namespace pelmaridon
