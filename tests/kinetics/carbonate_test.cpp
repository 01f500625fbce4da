/*
 * Steps the kinetics on water of given inorganic carbon and alkalinity, and checks the pH, the
 * split of the carbon and the exchange of CO2 with the air. carbonate_water builds the scenario; a
 * Beaker made from it is stepped with react(), after which derived values, sources or fluxes are
 * read. The pH of one step bounds that of the next, so where a beaker is used again the order of
 * the calls decides the result.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "kinetics/beaker.hpp"

namespace pelmaridon {
namespace {

// 12 g/m3 of carbon and 50 g/m3 of alkalinity as CaCO3 both come to 0.001 mol/l, the alkalinity
// counted in equivalents.
Scenario carbonate_water(double tic, double alkalinity, double temperature = 25) {
  Scenario s = beaker_scenario();
  s.temperature(temperature);
  s.simulate({{s.model.layout.tic_index, tic}, {s.model.layout.alkalinity_index, alkalinity}});
  compute_ph(s);
  return s;
}

TEST(Carbonate, FindsThePhOfKnownWaters) {
  struct Water {
    double tic, alkalinity, ph;
  };
  // Pure bicarbonate lies midway between the two pK, and with as much CO2 again at the first of
  // them. Pure water is neutral at 6.998.
  for (const auto [tic, alkalinity, ph] : {Water{12, 50, 8.31}, {24, 50, 6.36}, {0, 0, 7.00}}) {
    Beaker beaker(carbonate_water(tic, alkalinity));
    beaker.react();
    // The pH comes out in hundredths, 6.998 as 7.00, which is why values of two decimals can be
    // held to 1e-9.
    EXPECT_NEAR(beaker.derived(derived::pH, 3), ph, 1e-9) << "TIC " << tic;
    EXPECT_NEAR(beaker.derived(derived::CO2, 3) + beaker.derived(derived::bicarbonate, 3) +
                    beaker.derived(derived::carbonate, 3),
                tic, 1e-12);
  }
}

TEST(Carbonate, FollowsAChangeDownAtOnceAndUpByAtMostTwoPointOne) {
  Beaker beaker(carbonate_water(12, 50));
  const auto ph_with = [&](double tic) {
    beaker.concentration(beaker.model.layout.tic_index, 3) = tic;
    return beaker.react().derived(derived::pH, 3);
  };
  EXPECT_NEAR(ph_with(12), 8.31, 1e-9);
  EXPECT_NEAR(ph_with(24), 6.36, 1e-9);
  EXPECT_NEAR(beaker.derived(derived::CO2, 3), 12, 0.2);
  EXPECT_NEAR(ph_with(24), 6.36, 1e-9);
  // Without carbon the alkalinity is 0.001 mol/l of hydroxide.
  EXPECT_NEAR(ph_with(0), 8.46, 1e-9);
  // 6.36 + 2.1 is 8.46, and another 2.1 makes 10.56; the 0.44 still missing then fits into the
  // third step.
  EXPECT_NEAR(ph_with(0), 10.56, 1e-9);
  EXPECT_NEAR(ph_with(0), 11.0, 0.011);
}

TEST(Carbonate, SaltInOneWaterbodyLeavesThePhOfTheNextAlone) {
  const Basin basin{.segments = 2, .layers = 3};
  Scenario s({basin, basin});
  s.temperature(25);
  const ConstituentLayout& c = s.model.layout;
  s.simulate({{c.dissolved_solids_index, 30}, {c.tic_index, 24}, {c.alkalinity_index, 50}});
  s.model.waterbodies(1).equation_of_state.dissolved = DissolvedMatter::salinity;
  for (Waterbody& w : s.model.waterbodies) w.outputs.derived_output_switch(derived::pH) = true;
  Beaker beaker(s);
  beaker.react();

  // An ionic strength of 0.63 lowers the first pK by 0.22.
  EXPECT_NEAR(beaker.derived(derived::pH, 3), 6.36 - 0.22, 0.011);
  // Both waterbodies hold the same 30 g/m3 of dissolved solids, but only the first counts them as
  // salinity. A correction carried over from it would show here.
  EXPECT_NEAR(beaker.model.constituents.derived_constituents(3, s.first_segment(2), derived::pH),
              6.36, 1e-9);
}

TEST(Carbonate, GasExchangeFollowsTheWindAndTheAirPressureAndStopsUnderIce) {
  Scenario s = carbonate_water(0, 0, 20);
  s.model.waterbodies(1).reaeration = {WaterbodyType::lake, 1};  // 0.864 m/day for each m/s
  record_all_fluxes(s);
  Beaker beaker(s);
  const int tic = beaker.model.layout.tic_index;
  beaker.model.grid.altitude_pressure_factor.fill(0.8);
  const double saturation = 0.8 * 0.286 * std::exp(-0.0314 * 20);

  for (const double wind : {2.0, 5.0}) {
    beaker.model.wind.wind_speed_10m.fill(wind);
    // No carbon is dissolved, so the whole saturation of 0.122 g/m3 is the deficit. At 2 m/s that
    // gives 0.195 g/m3 a day in a surface layer 1 m thick.
    EXPECT_NEAR(beaker.react().source(tic, 2), 0.923 * 0.864 * wind * saturation, 1e-12);
    EXPECT_EQ(beaker.flux(flux::co2_gas_exchange, 2), beaker.source(tic, 2));
    EXPECT_EQ(beaker.source(tic, 3), 0);
  }
  beaker.model.heat.segment_ice_cover.fill(true);
  EXPECT_EQ(beaker.react().source(tic, 2), 0);
  EXPECT_EQ(beaker.flux(flux::co2_gas_exchange, 2), 0);
}

}  // namespace
}  // namespace pelmaridon
