#pragma once

#include <string>
#include <vector>

#include "support/directory.hpp"

namespace pelmaridon {

/// Refuses, with a RunError, a run that would lose a file or a day's work to its own outputs:
/// an output that is one of the inputs the run has opened (by name as inputs are found, or as
/// the same file under another name), two outputs that are one file, and an output that cannot
/// be created or replaced where it belongs (a folder in its place, a folder that may not be
/// written). It writes nothing and changes nothing, so it comes before any output is opened.
void check_run_files(const Directory& directory, const std::vector<std::string>& outputs);

}  // namespace pelmaridon
