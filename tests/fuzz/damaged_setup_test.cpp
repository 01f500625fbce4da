#include <random>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fuzz/trial.hpp"

namespace pelmaridon {
namespace {

constexpr int steps = 10;
constexpr int step_limit = 2 * steps;

class DamagedSetup : public testing::TestWithParam<std::string> {};

TEST_P(DamagedSetup, ASampleEndsWithFiniteResultsOrSaysWhere) {
  const EditedCase original(case_path(GetParam()));
  shorten_run(original, steps);
  const ScratchDirectory& files = original.files();
  ASSERT_EQ(judge_damaged_copy(original, {}, step_limit).error_text, "");

  const auto expect_allowed_ending = [&](const std::vector<Damage>& damages) {
    const Verdict verdict = judge_damaged_copy(original, damages, step_limit);
    std::string description;
    for (const Damage& damage : damages) description += damage.describe() + ' ';
    EXPECT_EQ(verdict.fault, "") << description << verdict.error_text;
  };
  std::mt19937 random(1);  // NOLINT(cert-msc32-c,cert-msc51-cpp): the same sample every time
  for (const std::string file : {"hm_con.npt", "geometry_1.npt", "graph.npt"}) {
    const int count = file == "hm_con.npt" ? 12 : 3;
    for (const auto list : {line_damages, field_damages}) {
      for (const Damage& damage : draw(list(files, file), count, random)) {
        expect_allowed_ending({damage});
      }
    }
  }
  const std::vector<Damage> flips = word_flips(files, "hm_con.npt");
  for (int run = 0; run < 5; ++run) expect_allowed_ending(draw(flips, 20, random));
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedSetup,
                         testing::Values("everything", "cascade", "estuary", "reservoir"),
                         [](const auto& test) { return test.param; });

}  // namespace
}  // namespace pelmaridon
