#pragma once

#include <array>
#include <string>
#include <string_view>

#include "model/model.hpp"
#include "output/day_field.hpp"
#include "output/file_set.hpp"

namespace pelmaridon {

/// The up to four files that describe one release: "qwo_", "two_", "cwo_" and "dwo_", each followed
/// by the same tag.
struct ReleaseFiles {
  OutputFile* flow = nullptr;
  OutputFile* temperature = nullptr;
  OutputFile* concentrations = nullptr;  ///< only with water quality
  OutputFile* derived = nullptr;         ///< only when some waterbody prints a derived variable
};

/// Notes that the rows of day JDAY have been written, so that a restart file can tell how far they
/// had come.
void note_withdrawal_rows(GlobalOutputSchedules& outputs, double JDAY);

/// Plans them for a release of waterbody JW. `headings` are the first two lines of each, in order.
[[nodiscard]] ReleaseFiles plan_release_files(const Model& model, int JW, std::string_view tag,
                                              const std::array<Record, 4>& headings,
                                              const DayField& day_field, FileSet& files);

/// Prints a value in at most 8 characters.
using ValueText = std::string (*)(double value);

/// Writes the rows of the third and the fourth file: `day`, then the text of every value.
void write_quality_rows(const ReleaseFiles& files, const Model& model, int JW, const Record& day,
                        const Release& release, ValueText text_of);

}  // namespace pelmaridon
