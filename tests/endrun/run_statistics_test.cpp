/*
 * Fills a two-pool model with chosen statistics and times and compares the whole printed block,
 * character for character, with the expected text.
 */
#include "endrun/run_statistics.hpp"

#include <gtest/gtest.h>

#include "fixtures/two_pools.hpp"

namespace pelmaridon {
namespace {

TEST(RunStatistics, TheBlockHasItsExactLabelsAndTruncatesWholeNumbers) {
  Model model = two_pools::make();
  // The CPU runtime is the difference of the two times: 120 - 30 = 90 seconds, printed as 1.50
  // minutes.
  model.statistics = {.cpu_start_seconds = 30,
                      .cpu_seconds = 120,
                      .max_active_cells = 60,
                      .min_active_cells = 54,
                      .min_layer_height = 0.5,
                      .max_layer_height = 2,
                      .min_segment_length = 99.96,
                      .max_segment_length = 1250};
  // The days are cut to 2 while the other 0.9999 day, 23.9976 hours, rounds to 24.00; 59.9 seconds
  // are cut to 59.
  model.time = {.ELTMJD = 2.9999, .NIT = 3000, .NV = 40, .DLTAV = 59.9};

  EXPECT_EQ(run_statistics(model, "  The end  ").str(), R"(
The end

Runtime statistics
  Grid                 = 10 x 12
  Maximum active cells = 60
  Minimum active cells = 54
  Segment lengths, m   = 100.0-1250.0
  Layer heights, m     = 0.5-2.0
  Timestep
    Total iterations   = 3000
    # of violations    = 40
    % violations       = 1.33
    Average timestep   = 59 sec
  Simulation time      = 2 days 24.00 hours
  Total CPU runtime    = 1.50 min)");
}

}  // namespace
}  // namespace pelmaridon
