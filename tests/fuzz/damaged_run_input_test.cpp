// Damage to what a run reads after its set-up: series, profiles, special features, restart files.

#include <random>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "fuzz/trial.hpp"

namespace pelmaridon {
namespace {

constexpr int steps = 8;
constexpr int step_limit = 2 * steps;

TEST(DamagedRunInput, ASampleOfEveryFileEndsWithFiniteResultsOrSaysWhere) {
  const EditedCase original(case_path("everything"));
  shorten_run(original, steps);
  std::mt19937 random(1);  // NOLINT(cert-msc32-c,cert-msc51-cpp): the same sample every time
  for (const std::string file :
       {"meteorological_1.npt", "branch_outflow_1.npt", "shade.npt", "longitudinal_profile_1.npt",
        "hm_selective.npt", "dynselective1.npt", "hm_aerate.npt", "hm_habitat.npt",
        "hm_envirprf.npt"}) {
    for (const auto list : {line_damages, field_damages}) {
      std::vector<Damage> damages = list(original.files(), file);
      // So short a run does not get far into a series.
      if (!file.starts_with("hm_")) std::erase_if(damages, [](auto& d) { return d.line > 6; });
      for (const Damage& damage : draw(damages, 3, random)) {
        const Verdict verdict = judge_damaged_copy(original, {damage}, step_limit);
        EXPECT_EQ(verdict.fault, "") << damage.describe() << ' ' << verdict.error_text;
      }
    }
  }
}

TEST(DamagedRunInput, ASampleOfPatchedRestartFilesEndsWithFiniteResultsOrSaysWhere) {
  const EditedCase stopped(case_path("everything"));
  const std::string sound = prepare_restart(stopped, steps);
  ASSERT_EQ(judge_damaged_copy(stopped, {}, step_limit).error_text, "");

  std::mt19937 random(1);  // NOLINT(cert-msc32-c,cert-msc51-cpp): the same sample every time
  for (int run = 0; run < 30; ++run) {
    std::string patch(record_patch_size, ' ');
    for (char& byte : patch) byte = static_cast<char>(random());
    stopped.files().write("rso.opt", patch_records(sound, patch));
    const Verdict verdict = judge_damaged_copy(stopped, {}, step_limit);
    EXPECT_EQ(verdict.fault, "") << "patch " << run << ' ' << verdict.error_text;
  }
}

}  // namespace
}  // namespace pelmaridon
