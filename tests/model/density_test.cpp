/*
 * Holds compute_water_density to reference values, to its maximum near 4 degrees and to the weight
 * that dissolved and suspended matter add. The EquationOfState passed in decides which matter
 * counts: a concentration of matter that is not switched on changes nothing.
 */
#include "model/density.hpp"

#include <gtest/gtest.h>

namespace pelmaridon {
namespace {

constexpr EquationOfState pure{};
constexpr EquationOfState fresh{DissolvedMatter::dissolved_solids};
constexpr EquationOfState salt{DissolvedMatter::salinity};

TEST(Density, MatchesThePublishedCheckValuesOfSeawater) {
  struct Case {
    double T, S, density;
  };
  for (const auto [T, S, density] : {Case{5, 0, 999.96675}, Case{25, 0, 997.04796},
                                     Case{5, 35, 1027.67547}, Case{25, 35, 1023.34306}}) {
    EXPECT_NEAR(compute_water_density(salt, T, S, 0), density, 1e-5) << T << ", " << S;
  }
}

TEST(Density, OfPureWaterPeaksAt398Degrees) {
  const double peak = compute_water_density(pure, 3.98, 0, 0);
  EXPECT_GT(peak, compute_water_density(pure, 3.96, 0, 0));
  EXPECT_GT(peak, compute_water_density(pure, 4.0, 0, 0));
}

TEST(Density, SolidsWeighOnlyWhereTheyAreSimulated) {
  const auto added = [](EquationOfState water, double T) {
    return compute_water_density(water, T, 1000, 500) - compute_water_density(pure, T, 0, 0);
  };
  EXPECT_EQ(added(pure, 20), 0);
  EXPECT_NEAR(added(fresh, 0), 0.8221, 1e-10);
  // The same 1000 of dissolved solids adds less in warmer water: 0.76466 at 20 degrees against
  // 0.8221 at 0.
  EXPECT_NEAR(added(fresh, 20), 0.8221 - 0.0774 + 0.01996, 1e-10);
  // Dissolved matter is off here, so the 0.31 comes from the 500 of suspended solids alone.
  EXPECT_NEAR(added({.suspended_solids_active = true}, 20), 0.31, 1e-10);
}

}  // namespace
}  // namespace pelmaridon
