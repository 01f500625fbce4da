#pragma once

namespace pelmaridon {

/// Opens the null device as each of standard input, output and error that the process was started
/// without. Otherwise the first files that a run opened would take their numbers, and its progress
/// lines and messages would be written into its lock or its outputs. Gives false when the null
/// device cannot be opened.
[[nodiscard]] bool open_missing_standard_streams();

}  // namespace pelmaridon
