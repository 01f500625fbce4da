/*
 * Damages the set-up files of several cases and runs each damaged copy for a few steps. A sampled
 * run may succeed or be refused with an error; only a fault fails the test. The samples come from
 * the lists of line damages, field damages and word flips, drawn with a fixed seed. The findings
 * after them make chosen edits instead and check the wording of the error, or that there is none.
 */
#include <random>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fuzz/trial.hpp"
#include "support/text.hpp"

namespace pelmaridon {
namespace {

constexpr int steps = 10;
// Leaves room for damage that makes the run take shorter steps.
constexpr int step_limit = 2 * steps;

class DamagedSetup : public testing::TestWithParam<std::string> {};

TEST_P(DamagedSetup, ASampleEndsWithFiniteResultsOrSaysWhere) {
  const EditedCase original(case_path(GetParam()));
  supply_optional_series(original);
  shorten_run(original, steps);
  const ScratchDirectory& files = original.files();
  // The undamaged case has to run without any error first, or the endings of its damaged copies
  // would say nothing about the damage.
  ASSERT_EQ(judge_damaged_copy(original, {}, step_limit).error_text, "");

  const auto expect_allowed_ending = [&](const std::vector<Damage>& damages) {
    const Verdict verdict = judge_damaged_copy(original, damages, step_limit);
    std::string description;
    for (const Damage& damage : damages) description += damage.describe() + ' ';
    EXPECT_EQ(verdict.fault, "") << description << verdict.error_text;
  };
  // One generator serves all draws in turn, so a change to the files, their order or a count also
  // changes the samples drawn after it.
  std::mt19937 random(1);  // NOLINT(cert-msc32-c,cert-msc51-cpp): the same sample every time
  for (const std::string file : {"hm_con.npt", "geometry_1.npt", "graph.npt"}) {
    // The count holds for each of the two lists: 24 runs for hm_con.npt and 6 for each other file,
    // 36 in all for a case.
    const int count = file == "hm_con.npt" ? 12 : 3;
    for (const auto list : {line_damages, field_damages}) {
      for (const Damage& damage : draw(list(files, file), count, random)) {
        expect_allowed_ending({damage});
      }
    }
  }
  const std::vector<Damage> flips = word_flips(files, "hm_con.npt");
  // Twenty flips can go into one run because each keeps the width of its field, so lines and
  // columns stay where the other flips expect them.
  for (int run = 0; run < 5; ++run) expect_allowed_ending(draw(flips, 20, random));
}

// The case name becomes part of the test name, where GoogleTest allows only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedSetup,
                         testing::Values("everything", "cascade", "estuary", "reservoir"),
                         [](const auto& test) { return test.param; });

/// Edits that once ended in an error without a place, or in success with results not finite.
TEST(DamagedSetupFindings, TheErrorLeadsToTheLine) {
  // The edits are made together in one copy of the case, and each phrase must occur somewhere in
  // the error of that run.
  struct Finding {
    std::vector<FieldEdit> edits;
    std::vector<std::string> phrases;
  };
  // As wide as a file name field, columns 9-80, so that it wipes out the whole name.
  const std::string blank(72, ' ');
  const std::vector<Finding> findings{
      {{{"vertical_profile_file_name", blank}},
       {"hm_con.npt, line 899, columns 9-80", "vertical_profile_file_name: must name a file"}},
      {{{"tributary_temperature_file_name", blank}},
       {"hm_con.npt, line 920, columns 9-80", "must name a file"}},
      {{{"snapshot_file_name", blank}}, {"snapshot_file_name = ", "must name a file"}},
      {{{"profile_file_name", pad_right("snapshot_1.opt", 72)}},
       {"profile_file_name = ", "another output has the same name"}},
      {{{"meteorological_file_name", pad_right("absent", 72)}},
       {"absent: the file does not exist; it is named in hm_con.npt, line 893"}},
      {{{"restart_input_switch", "ON"}}, {"rso.opt: ", "it is named in hm_con.npt, line 875"}},
      {{{"zooplankton_carbon_fraction", "1E308"}},
       {"snapshot_1.opt holds results that are not finite",
        R"(zooplankton_carbon_fraction = "   1E308": is very large)"}},
      {{{"algal_rate_fraction_2", "99.0"}},
       {R"(algal_rate_fraction_2 = "    99.0": completes no temperature curve)"}},
      {{{"organic_oxygen_ratio", "0.0"}}, {R"(organic_oxygen_ratio = "     0.0": must not be 0)"}},
      {{{"friction_word", "CHEZY"}},
       {"Unstable water surface",
        R"(geometry_1.npt, line 16, columns 9-16, friction_coefficient of segment 2 = "    0.03": )"
        "is small for a Chezy coefficient"}},
  };
  for (const auto& [edits, phrases] : findings) {
    const EditedCase copy(case_path("everything"));
    shorten_run(copy, steps);
    for (const FieldEdit& edit : edits) copy.set(edit);
    const std::string error = judge_run(copy.files(), step_limit).error_text;
    for (const std::string& phrase : phrases) EXPECT_THAT(error, testing::HasSubstr(phrase));
  }
}

TEST(DamagedSetupFindings, AScaleThatOverflowsInATableIsNoSuccess) {
  const EditedCase copy(case_path("everything"));
  shorten_run(copy, steps);
  // Fills columns 54-61. The number itself still fits a double, whose limit is near 1.8E308, so it
  // can be read, but scaling by 10 already overflows.
  copy.overwrite("graph.npt", 8, 54, "   1E308");  // the density
  EXPECT_THAT(judge_run(copy.files(), step_limit).error_text,
              testing::StartsWith("snapshot_1.opt holds results that are not finite"));
}

// The first run shows that 1E30 is accepted without a word. The second keeps that value while a
// file is missing, and compares the whole error, so an added remark about `ice_extinction` would
// fail the test.
TEST(DamagedSetupFindings, ADoubtfulValueIsNeitherRefusedNorBlamedForAMissingFile) {
  const EditedCase copy(case_path("everything"), {{"ice_extinction", "1E30"}});
  shorten_run(copy, steps);
  EXPECT_EQ(judge_run(copy.files(), step_limit).error_text, "");
  copy.remove("hm_habitat.npt");
  EXPECT_EQ(judge_run(copy.files(), step_limit).error_text,
            "hm_habitat.npt: the file does not exist\n");
}

}  // namespace
}  // namespace pelmaridon
