#pragma once

#include <functional>
#include <string_view>

#include "support/directory.hpp"
#include "support/output_file.hpp"

// Changes to output files that exist already. Every failure is a RunError that names the file.

namespace pelmaridon {

/// Has `write` fill a draft, which then takes the place of the name (see `Draft`). However the
/// program ends, `name` is either the old file or the whole new one, with the old one's
/// permissions.
void replace_file(const Directory& directory, std::string_view name,
                  const std::function<void(OutputFile&)>& write);

/// What becomes of a line in `truncate_at_block`.
enum class LineFate {
  keep,       ///< it stays, with all before it
  undecided,  ///< it shares the fate of the next decided line, and goes if there is none
  cut,        ///< it goes, with all after it
  ending,     ///< it goes, with all after it, as the end of an earlier run that each run writes
  header,     ///< it stays, but belongs to a header that goes on after it
};

/// Cuts a text file where `judge` says, so that a continued run can append to it. The file must be
/// the run's own already (see `claim_output`). The judge sees
/// the lines after the header once each, in order. A last line without its line end always goes.
///
/// Returns false, changing nothing, when the file is missing, empty or ends within its header:
/// within its first `header_lines`, or after a line that the judge calls LineFate::header.
[[nodiscard]] bool truncate_at_block(const Directory& directory, std::string_view name,
                                     int header_lines,
                                     const std::function<LineFate(std::string_view line)>& judge);

/// Whether `truncate_at_block` would cut the file at a line that `judge` calls LineFate::cut, and
/// not at the end of an earlier run. A name that is no plain file has no such line. Changes
/// nothing but the state of the judge, which should be a copy of one that is still to truncate.
[[nodiscard]] bool holds_line_to_cut(const Directory& directory, std::string_view name,
                                     int header_lines,
                                     const std::function<LineFate(std::string_view line)>& judge);

}  // namespace pelmaridon
