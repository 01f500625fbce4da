#pragma once

// A short run of a damaged case, and the judgement of how it ended.

#include <string>
#include <vector>

#include "fixtures/edited_case.hpp"
#include "fuzz/damage.hpp"

namespace pelmaridon {

/// The directory of the case of that name, be it test data or an example.
std::string case_path(const std::string& name);

/// Adds the series of rain, distributed inflow and light extinction that the case names but
/// lacks, so that their options can be switched on.
void supply_optional_series(const EditedCase& copy);

/// Brings the end day forward to `steps` of the longest step, and makes every output, restart
/// files too, fall due twice in that time.
void shorten_run(const EditedCase& copy, int steps);

/// Runs a shortened case half-way, and sets it to go on from there. Returns its restart file, which
/// the case calls "rso.opt".
std::string prepare_restart(const EditedCase& copy, int steps);

struct Verdict {
  /// Empty for the two endings that are allowed: finite results, or an error that says where.
  std::string fault;
  /// What a run that failed has reported.
  std::string error_text;
};

/// Runs the case in `files`, for no more than `step_limit` steps.
Verdict judge_run(const ScratchDirectory& files, int step_limit);

/// The same for a damaged copy of the case, which is made in `files`.
Verdict judge_damaged_copy(const EditedCase& original, const std::vector<Damage>& damages,
                           int step_limit, const ScratchDirectory& files = {});

}  // namespace pelmaridon
