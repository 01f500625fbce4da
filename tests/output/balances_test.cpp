/*
 * Checks when a volume balance that does not close leads to a warning, by booking invented volumes
 * on branch 1 and reading the pending warnings.
 */
#include "output/balances.hpp"

#include <gmock/gmock.h>

#include "printed_lake.hpp"

namespace pelmaridon {
namespace {

using testing::ElementsAre;
using testing::StartsWith;

/// Books a step in which the surface gains `stored` and `entered` has come in so far [m3].
void book(Model& model, double stored, double entered) {
  model.waterbodies(1).balance.volume_balance_on = true;
  model.branches(1).volumes.branch_volume_change = stored;
  model.branches(1).volumes.VOLIN = entered;
  check_balances(model, model.hydro.U);
}

TEST(VolumeBalance, PassesOverSmallErrorsAndSmallGains) {
  // The first pair is 1000 m3 out in 200000, or 0.5 %. The others miss by all that came in, yet
  // bring no warning with a gain of 1e5 or one below zero.
  for (const auto& [stored, entered] : {std::pair{201000.0, 2e5}, {0, 1e5}, {0, -1e9}}) {
    PrintedLake lake;
    lake.start();
    book(lake.model, stored, entered);
    EXPECT_THAT(lake.model.warnings.pending(), testing::IsEmpty());
  }
}

TEST(VolumeBalance, WarnsOnlyOfTheFirstLargeError) {
  PrintedLake lake;
  lake.start();
  book(lake.model, 1e5, 1e5);
  // What is stored adds up over the calls, while what entered is already a total: 1e5 + 1e5
  // against 202000 leaves -2000 m3, about 1 %.
  book(lake.model, 1e5, 202000);
  book(lake.model, 0, 1e9);

  // One warning of several lines.
  EXPECT_THAT(lake.model.warnings.pending(),
              ElementsAre(StartsWith("Computational warning at Julian day = 1.000\n"
                                     "spatial change  = 0.20000000E+06 m^3\n"
                                     "temporal change = 0.20200000E+06 m^3\n"
                                     "volume error    =-0.20000000E+04 m^3\n"
                                     " LAYER CHANGE: F\n SZ ")));
  EXPECT_EQ(lake.model.warnings.computation_count(), 1U);
}

}  // namespace
}  // namespace pelmaridon
