/*
 * Checks how heat from the sun, the air and the bed is shared over the layers of one water column.
 * pond builds the column, heating collects the sources of a single HeatExchange call, and
 * solar_heating subtracts two such calls to isolate the sun. These helpers give watts per layer,
 * so the tests can compare them with Beer's law and with bed areas. The later tests run whole
 * steps instead and look at the temperature, the shade, the radiation or the warnings that result.
 */
#include "transport/heat/heat_exchange.hpp"

#include <cmath>

#include <gmock/gmock.h>

#include "transport/flume.hpp"
#include "transport/heat/atmosphere.hpp"

namespace pelmaridon {
namespace {

constexpr int KT = Flume::KT;

/// One segment of 100 m at 10 C under a measured sun.
Flume pond(const std::vector<double>& heights) {
  Flume flume({100}, heights);
  flume.fill([](int, int) { return 10; });
  // This replaces the whole heat struct, so a test must make its own changes after pond returns.
  flume.waterbody().heat = {.term_by_term_heat_exchange = true,
                            .solar_radiation_read = true,
                            .latitude = 45,
                            .wind_function_intercept = 9.2,
                            .wind_function_slope = 0.46,
                            .wind_function_exponent = 2};
  flume.waterbody().meteorology = {.TAIR = 18, .TDEW = 12, .SRON = 200};
  // Of the sunlight 0.4 stays in the top layer at once; the other 0.6 fades with depth.
  flume.waterbody().light.surface_solar_fraction = 0.4;
  flume.model.heat.EXT.fill(0.5);
  return flume;
}

/// The power that each layer gains, which the budget must hold too [W].
PerLayer heating(Flume& flume) {
  Model& model = flume.model;
  model.heat.cell_heat_source_sink.fill(0);
  // budget refers to the branch's own energies, so it shows what add_sources books after this
  // reset.
  EnergyBalance& budget = flume.branch().energies = {};
  HeatExchange(model).add_sources(model, 1);

  PerLayer watts(model.dimensions.layer_count);
  double total = 0;
  flume.each_cell([&](int K, int I) {
    watts(K) = model.heat.cell_heat_source_sink(K, I) * water_heat_capacity;
    // The source is a rate in deg C m3/s. Times the heat capacity it is a power; times the step it
    // is in the unit of the budget.
    total += model.heat.cell_heat_source_sink(K, I) * model.time.DLT;
  });
  EXPECT_NEAR(budget.branch_solar_energy + budget.branch_sediment_energy, total, 1e-12);
  return watts;
}

/// What the sun alone adds to each layer [W].
PerLayer solar_heating(Flume& flume) {
  PerLayer watts = heating(flume);
  // The sun is put out for a second run and then restored, so the caller's weather is unchanged
  // and the terms common to both runs cancel.
  const double SRON = std::exchange(flume.waterbody().meteorology.SRON, 0);
  const PerLayer at_night = heating(flume);
  flume.waterbody().meteorology.SRON = SRON;
  for (const int K : one_to(watts.extent())) watts(K) -= at_night(K);
  return watts;
}

TEST(HeatExchange, SunlightIsAbsorbedDownTheColumnByBeersLaw) {
  Flume flume = pond({0.5, 1, 1, 2});
  flume.model.heat.SHADE(2) = 0.5;
  flume.model.heat.EXT(4, 2) = 1.5;
  const PerLayer watts = solar_heating(flume);

  // SHADE is the share of the sun that gets through, here half of 200 W/m2 over 100 m by 10 m, or
  // 100 kW.
  const double sunlight = 200 * 0.5 * 1000;
  const auto passing = [&](double optical_depth) {
    return 0.6 * sunlight * std::exp(-optical_depth);
  };
  // The optical depth grows by extinction times height: 0.25, 0.75, 2.25 and 3.25 at the layer
  // bottoms. The top layer thus gets 100000 - 46728 = 53272 W.
  EXPECT_NEAR(watts(2), sunlight - passing(0.25), 1e-6);
  EXPECT_NEAR(watts(3), passing(0.25) - passing(0.75), 1e-6);
  EXPECT_NEAR(watts(4), passing(0.75) - passing(2.25), 1e-6);
  EXPECT_NEAR(watts(5), passing(2.25) - passing(3.25), 1e-6);
}

TEST(HeatExchange, SunlightKeepsItsEnergyExceptWhatTheBedDoesNotReturn) {
  for (const int bottom : {2, 4}) {
    for (const double returned : {1.0, 0.3}) {
      Flume flume = pond({1, 1, 1});
      flume.set_width(3, 7);
      flume.set_width(4, 2);
      flume.set_bottom(2, bottom);
      flume.waterbody().heat.sediment_solar_fraction = returned;
      const PerLayer watts = solar_heating(flume);

      // Where a layer is wider than the one below, the difference is bed. With widths of 10, 7 and
      // 2 m, strips of 3, 5 and 2 m lie under 1, 2 and 3 m of water.
      const double lit_width = bottom == 2
                                   ? 10 * std::exp(-0.5)
                                   : 3 * std::exp(-0.5) + 5 * std::exp(-1.0) + 2 * std::exp(-1.5);
      const double lost = (1 - returned) * 0.6 * 200 * lit_width * 100;
      EXPECT_NEAR(watts(2) + watts(3) + watts(4), 200 * 1000 - lost, 1e-6) << bottom;
    }
  }
}

TEST(HeatExchange, EachLayerExchangesWithTheBedThatItTouchesAlsoUnderIce) {
  Flume flume = pond({1, 1, 1});
  flume.set_width(3, 7);
  flume.set_width(4, 2);
  flume.fill([](int K, int) { return K; });
  flume.waterbody().heat.bottom_heat_exchange_coefficient = 0.3;
  flume.waterbody().heat.sediment_temperature = 3.5;
  // Ice shuts out sun and air here, so the bed alone accounts for the heat, even in the top layer.
  flume.model.heat.segment_ice_cover(2) = true;

  const PerLayer watts = heating(flume);
  // The bed under layer 2 is 3 m by 100 m, and 3.5 C is 1.5 K above its water: 135 W. Layer 4 is
  // warmer than the bed and loses 30 W.
  EXPECT_NEAR(watts(2), 0.3 * 1.5 * 300, 1e-9);
  EXPECT_NEAR(watts(3), 0.3 * 0.5 * 500, 1e-9);
  EXPECT_NEAR(watts(4), 0.3 * -0.5 * 200, 1e-9);
}

TEST(HeatExchange, AShallowPondApproachesTheEquilibriumTemperatureExponentially) {
  Flume flume = pond({0.5});
  flume.waterbody().heat.term_by_term_heat_exchange = false;
  flume.waterbody().heat.sediment_solar_fraction = 1;
  // 864 steps of 100 s make the one day that the exponent below assumes.
  flume.step(864);

  const HeatState& heat = flume.model.heat;
  const double left = std::exp(-heat.CSHE(2) * seconds_per_day / 0.5);
  // A wide gap from the starting 10 C keeps the ratio below meaningful.
  EXPECT_GT(heat.ET(2), 15);
  EXPECT_NEAR((heat.ET(2) - flume.temperature(KT, 2)) / (heat.ET(2) - 10), left, 3e-4);
}

TEST(HeatExchange, TermByTermAPondSettlesWhereItsLossesMatchTheRadiation) {
  Flume flume = pond({0.1});
  flume.waterbody().heat.sediment_solar_fraction = 1;
  flume.model.wind.segment_wind_speed(2) = 4;
  // The water is only 0.1 m deep, so 300000 s are enough for it to settle.
  flume.step(3000);

  const Atmosphere air(flume.waterbody());
  EXPECT_NEAR(air.surface_heat_loss(flume.temperature(KT, 2), 4), 200 + air.longwave_radiation(),
              1e-3);
}

TEST(HeatExchange, TheSunsPositionSetsTheShadeAndAnyRadiationThatIsNotMeasured) {
  Flume flume = pond({1});
  Model& model = flume.model;
  // A reference, so that the checks see what each step writes.
  const double& SRON = flume.waterbody().meteorology.SRON;
  model.heat.shade(2).dynamic_shading = true;
  // A whole JDAY is midnight: no sun gets through, yet the measured 200 stays untouched. Half a
  // day later it is noon, and the radiation is computed.
  model.time.JDAY = 172;
  flume.step();
  EXPECT_EQ(model.heat.SHADE(2), 0);
  EXPECT_EQ(SRON, 200);

  flume.waterbody().heat.solar_radiation_read = false;
  model.time.JDAY = 172.5;
  flume.step();
  EXPECT_EQ(model.heat.SHADE(2), 1);
  EXPECT_GT(SRON, 800);
}

TEST(HeatExchange, WarnsOnlyWhereTheEquilibriumMethodDropsTheWind) {
  const auto warnings = [](double exponent, bool term_by_term, bool simple_ice) {
    Flume flume = pond({1});
    flume.waterbody().heat.wind_function_exponent = exponent;
    flume.waterbody().heat.term_by_term_heat_exchange = term_by_term;
    flume.waterbody().ice.waterbody_ice_computation = simple_ice;
    flume.step(2);
    return flume.model.warnings.pending();
  };
  // One entry although two steps run: the warning must not repeat.
  const auto warned = testing::ElementsAre(
      "The equilibrium temperature of waterbody 1 leaves out the wind: wind_function_exponent is "
      "1.500, not 1 or 2");
  EXPECT_THAT(warnings(1.5, false, false), warned);
  // Simple ice needs the equilibrium temperature even when open water is computed term by term.
  EXPECT_THAT(warnings(1.5, true, true), warned);
  EXPECT_THAT(warnings(1.5, true, false), testing::IsEmpty());
  EXPECT_THAT(warnings(1, false, true), testing::IsEmpty());
}

}  // namespace
}  // namespace pelmaridon
