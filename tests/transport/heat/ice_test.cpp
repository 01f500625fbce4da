#include "transport/heat/ice.hpp"

#include <cmath>

#include <gtest/gtest.h>

#include "transport/flume.hpp"

namespace pelmaridon {
namespace {

constexpr int KT = Flume::KT;
constexpr int steps_per_day = 864;
constexpr double conductivity = 2.12;  // of ice [W/m/K]

/// A metre of water at 0 C under covers of the given thicknesses, in a calm, saturated frost.
Flume frozen_lake(bool detailed, const std::vector<double>& thicknesses) {
  Flume flume(static_cast<int>(thicknesses.size()), 1);
  Waterbody& waterbody = flume.waterbody();
  waterbody.heat = {.solar_radiation_read = true,
                    .wind_function_intercept = 9.2,
                    .wind_function_slope = 0.46,
                    .wind_function_exponent = 2};
  waterbody.ice = {.waterbody_ice_computation = true,
                   .detailed_ice_on = detailed,
                   .ice_albedo = 0.25,
                   .water_ice_heat_coefficient = 10,
                   .ice_surface_absorption = 0.6,
                   .ice_extinction = 1.5};
  waterbody.meteorology = {.TAIR = -10, .TDEW = -10};
  for (const int I : flume.at().segments()) {
    flume.model.heat.ICETH(I) = thicknesses[I - 2];
    flume.model.heat.segment_ice_cover(I) = thicknesses[I - 2] > 0;
  }
  return flume;
}

/// The ice alone takes a step; the water stays as it is.
void advance_ice(Flume& flume) {
  IceCover(flume.model.dimensions.segment_count)
      .advance(flume.model, 1, Atmosphere(flume.waterbody()));
}

/// [W/m2]
double heat_into_water(const Flume& flume) {
  return flume.model.heat.cell_heat_source_sink(KT, 2) * water_heat_capacity / 1000;
}

TEST(SimpleIce, GrowsByStefansLawBehindTheResistanceOfTheAirAndMeltsInWarmAir) {
  for (const bool term_by_term : {false, true}) {
    Flume flume = frozen_lake(false, {0.1});
    const HeatState& heat = flume.model.heat;
    Waterbody& waterbody = flume.waterbody();
    waterbody.heat.term_by_term_heat_exchange = term_by_term;
    // These make the equilibrium temperature -10 C and the exchange 20 W/m2/K.
    waterbody.meteorology.SRON = 54.7;
    waterbody.heat.wind_function_intercept = 20.732;
    flume.step(10 * steps_per_day);
    ASSERT_NEAR(heat.ET(2), -10, 1e-12);
    ASSERT_NEAR(heat.CSHE(2) * 0.2367 / 5.65e-8, 20, 1e-3);
    EXPECT_NEAR(heat.ICETH(2), 0.2969, 0.5e-4);
    EXPECT_EQ(flume.temperature(KT, 2), 0);

    waterbody.meteorology = {.TAIR = 12, .TDEW = 8, .SRON = 150};
    flume.step(steps_per_day);
    EXPECT_LT(heat.ICETH(2), 0.29);
    flume.step(10 * steps_per_day);
    EXPECT_EQ(heat.ICETH(2), 0);
    EXPECT_FALSE(heat.segment_ice_cover(2));
    EXPECT_GT(flume.temperature(KT, 2), 1);
  }
}

TEST(SimpleIce, FormsOnOpenWaterOnceTheAirTakesMoreThanTheWaterGives) {
  // The air takes 20 W/m2/K x 10 K; the water gives 100 W/m2/K times its excess over freezing.
  struct Case {
    double salinity;
    double freezing_point;
  };
  for (const auto& [salinity, freezing_point] : {Case{0, 0}, {20, -1.09}, {35, -1.97992}}) {
    const double threshold = freezing_point + 20 * (freezing_point + 10) / 100;
    for (const double excess : {-0.004, 0.004}) {
      Flume flume = frozen_lake(false, {0});
      Model& model = flume.model;
      flume.waterbody().equation_of_state.dissolved = DissolvedMatter::salinity;
      flume.waterbody().ice.water_ice_heat_coefficient = 100;
      model.constituents.constituent_concentration(KT, 2, 1) = salinity;
      model.heat.ET(2) = -10;
      model.heat.CSHE(2) = 20 / water_heat_capacity;
      model.heat.T2(KT, 2) = threshold + excess;
      advance_ice(flume);
      EXPECT_EQ(model.heat.segment_ice_cover(2), excess < 0) << salinity;
    }
  }
}

TEST(DetailedIce, SupercoolingTurnsIntoLatentHeatOnceItMakesFiveMillimetres) {
  // 5 mm of ice hold as much heat as 0.365 K in a metre of water.
  for (const double T : {3.0, -0.36, -0.37}) {
    Flume flume = frozen_lake(true, {0});
    flume.model.heat.T2(KT, 2) = T;
    advance_ice(flume);

    const double released = T < -0.365 ? -T * water_heat_capacity : 0;  // [J/m2]
    EXPECT_NEAR(flume.model.heat.ICETH(2) * ice_fusion_heat, released, 1e-6);
    EXPECT_NEAR(heat_into_water(flume) * flume.model.time.DLT, released, 1e-6);
    EXPECT_NEAR(flume.branch().energies.branch_ice_energy, released / water_heat_capacity * 1000,
                1e-9);
    EXPECT_EQ(flume.model.heat.segment_ice_cover(2), released > 0);
  }
}

TEST(DetailedIce, GrowsByWhatItsSurfaceLosesWhenThatIsInBalance) {
  // More covers than one vector holds, with open water among them.
  const std::vector<double> thicknesses{0.005, 0.01, 0, 0.03, 0.1, 0.2, 0, 0.3, 0.5, 0.8, 1, 1.5};
  for (const bool convective : {false, true}) {
    Flume flume = frozen_lake(true, thicknesses);
    Model& model = flume.model;
    flume.waterbody().heat.evaporation_convective_formula = convective;
    flume.waterbody().meteorology.SRON = 47;
    for (const int I : flume.at().segments()) model.wind.segment_wind_speed(I) = 0.5 * I;
    advance_ice(flume);

    const Atmosphere air(flume.waterbody());
    const double radiation = 50 * 0.75 * 0.6 + air.longwave_radiation();
    for (const int I : flume.at().segments()) {
      const double before = thicknesses[I - 2];
      const double conducted = (model.heat.ICETH(I) - before) * ice_fusion_heat / model.time.DLT;
      const double surface = -conducted * before / conductivity;
      const double lost = before == 0 ? 0 : air.surface_heat_loss(surface, 0.5 * I) - radiation;
      EXPECT_NEAR(conducted, lost, 1) << before;
    }
  }
}

TEST(DetailedIce, AFirstCoverThinnerThanTheLeastGoesWithoutHarm) {
  Flume flume = frozen_lake(true, {0.001});
  flume.step();
  EXPECT_EQ(flume.model.heat.ICETH(2), 0);
  EXPECT_EQ(flume.temperature(KT, 2), 0);
}

TEST(DetailedIce, PassesSunlightToTheWaterAndMeltsWithTheHeatThatItTakesFromIt) {
  Flume cold = frozen_lake(true, {0.4});
  Flume warm = frozen_lake(true, {0.4});
  warm.model.heat.T2(KT, 2) = 2;
  for (Flume* flume : {&cold, &warm}) {
    flume->waterbody().meteorology.SRON = 94;
    advance_ice(*flume);
  }
  EXPECT_NEAR(heat_into_water(cold), 100 * 0.75 * 0.4 * std::exp(-0.6), 1e-9);
  EXPECT_NEAR(heat_into_water(cold) - heat_into_water(warm), 20, 0.03);
  EXPECT_NEAR((cold.model.heat.ICETH(2) - warm.model.heat.ICETH(2)) * ice_fusion_heat,
              20 * warm.model.time.DLT, 1e-6);
}

TEST(DetailedIce, MeltsFromAboveInWarmAir) {
  Flume flume = frozen_lake(true, {0.4});
  flume.waterbody().meteorology = {.TAIR = 15, .TDEW = 10, .SRON = 200};
  advance_ice(flume);

  // The heat that melted it is that of a quarter of the cover at the surface's temperature.
  const double melted = (0.4 - flume.model.heat.ICETH(2)) * ice_fusion_heat;
  const double surface = melted / (ice_heat_capacity * 0.1);
  const Atmosphere air(flume.waterbody());
  EXPECT_GT(surface, 1);
  EXPECT_NEAR(air.surface_heat_loss(surface, 0) + conductivity * surface / 0.4,
              200 / 0.94 * 0.75 * 0.6 + air.longwave_radiation(), 1);
}

}  // namespace
}  // namespace pelmaridon
