#include "model/warnings.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace pelmaridon {
namespace {

TEST(Warnings, AWarningThatComesAgainIsWrittenOnceAndSummedUpAtTheEnd) {
  Warnings warnings;
  warnings.write_first_then_count("Low water in segment 2", 2.5,
                                  "Low water in segment 2 at day 2.500");
  warnings.write_in_full("Once only");
  warnings.write_first_then_count("Low water in segment 3", 2.6,
                                  "Low water in segment 3 at day 2.600");
  warnings.write_first_then_count("Low water in segment 2", 2.7,
                                  "Low water in segment 2 at day 2.700");
  warnings.write_first_then_count("wl.opt, columns 12-19", 2.75,
                                  "wl.opt, columns 12-19: 10383.654 (F8.3)",
                                  WarningKind::wide_value, 4);
  warnings.write_first_then_count("Low water in segment 2", 3.25,
                                  "Low water in segment 2 at day 3.250");
  // What the run has written before the end, as a run that is killed leaves it.
  const std::vector<std::string> at_once{"Low water in segment 2 at day 2.500", "Once only",
                                         "Low water in segment 3 at day 2.600",
                                         "wl.opt, columns 12-19: 10383.654 (F8.3)"};
  EXPECT_EQ(warnings.pending(), at_once);
  EXPECT_EQ(warnings.computation_count(), 3U);
  EXPECT_EQ(warnings.wide_value_count(), 1U);

  warnings.clear();
  warnings.summarise_repeats();
  // In the order of their first warnings; one that came once is told in full already.
  const std::vector<std::string> summary{
      "Low water in segment 2: 3 times from day 2.500 to day 3.250",
      "wl.opt, columns 12-19: 4 times from day 2.750 to day 2.750"};
  EXPECT_EQ(warnings.pending(), summary);
}

}  // namespace
}  // namespace pelmaridon
