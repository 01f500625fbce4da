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
    flume.model.heat.ice_cover_width(I) = Flume::width;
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

/// The latent heat of all covers, from their thicknesses and the widths of their books [J].
double latent_heat(const Flume& flume) {
  double sum = 0;
  for (const int I : flume.at().segments()) {
    const HeatState& heat = flume.model.heat;
    sum += heat.ICETH(I) * heat.ice_cover_width(I) * flume.model.grid.segment_length(I);
  }
  return sum * ice_fusion_heat;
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
    // The water gains what the ice lacks: nothing has come through the surface.
    EXPECT_EQ(flume.branch().energies.branch_ice_energy, 0);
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
      // The sunlight absorbed inside the ice melts some of what the cold grows.
      const double absorbed = 50 * 0.75 * 0.4 * (1 - std::exp(-1.5 * before));
      const double grown = (model.heat.ICETH(I) - before) * ice_fusion_heat / model.time.DLT;
      const double conducted = grown + absorbed;
      const double surface = -conducted * before / conductivity;
      const double lost = before == 0 ? 0 : air.surface_heat_loss(surface, 0.5 * I) - radiation;
      EXPECT_NEAR(conducted, lost, 1) << before;
    }
  }
}

TEST(DetailedIce, AFirstCoverThinnerThanTheLeastMeltsWithTheHeatOfTheWater) {
  Flume flume = frozen_lake(true, {0.001});
  const double ice = latent_heat(flume);
  flume.step();
  EXPECT_EQ(flume.model.heat.ICETH(2), 0);
  // A millimetre of ice takes 0.073 K from a metre of water; the frost draws a little more.
  const double water = flume.temperature(KT, 2) * water_heat_capacity * 1000;  // [J]
  EXPECT_LT(flume.temperature(KT, 2), -0.07);
  EXPECT_GT(flume.temperature(KT, 2), -0.1);
  const double through_surface = flume.branch().energies.branch_ice_energy * water_heat_capacity;
  EXPECT_NEAR(water + ice, through_surface, 1e-9 * ice);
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
  EXPECT_NEAR(heat_into_water(cold) - heat_into_water(warm), 20, 1e-9);
  EXPECT_NEAR((cold.model.heat.ICETH(2) - warm.model.heat.ICETH(2)) * ice_fusion_heat,
              20 * warm.model.time.DLT, 1e-6);
}

// A surface above 0 deg C would be water: the cover stays at 0 and melts with what the weather
// gives it there, whatever its thickness and its step. The old rule, a quarter of the heat that a
// cover would hold at the surface's balance temperature, melted a thick cover in a few steps.
TEST(DetailedIce, MeltsFromAboveByNoMoreThanTheHeatThatReachesItsSurface) {
  for (const double thickness : {0.1, 1.0, 3.0}) {
    for (const double DLT : {60.0, 240.0}) {
      Flume flume = frozen_lake(true, {thickness});
      flume.waterbody().meteorology = {.TAIR = 15, .TDEW = 10, .SRON = 200};
      flume.model.time.DLT = DLT;
      advance_ice(flume);

      const Atmosphere air(flume.waterbody());
      const double sunlight = 200 / 0.94 * 0.75;  // into the ice [W/m2]
      const double at_surface =
          sunlight * 0.6 + air.longwave_radiation() - air.surface_heat_loss(0, 0);
      const double inside = sunlight * 0.4 * (1 - std::exp(-1.5 * thickness));
      ASSERT_GT(at_surface, 100);
      const double melted = (thickness - flume.model.heat.ICETH(2)) * ice_fusion_heat / DLT;
      EXPECT_NEAR(melted, at_surface + inside, 1e-6) << thickness << " m, " << DLT << " s";
      // What passes the ice reaches the water, and the books see all that came from above.
      EXPECT_NEAR(heat_into_water(flume), sunlight * 0.4 * std::exp(-1.5 * thickness), 1e-9);
      EXPECT_NEAR(flume.branch().energies.branch_ice_energy * water_heat_capacity / 1000 / DLT,
                  at_surface + sunlight * 0.4, 1e-9);
    }
  }
}

// Water and ice together hold their heat but for what comes through the surface, in a step that
// grows a cover, one that melts it from above and below, one that melts the last of it, and one in
// which the cover has widened with the level.
TEST(Ice, EachStepKeepsTheHeatOfWaterAndIceButForWhatComesThroughTheSurface) {
  struct Case {
    bool detailed;
    double TAIR;
    double water;  ///< [deg C]
    double thickness;
    double books_width;  ///< over which the books held the cover [m]
  };
  for (const auto& [detailed, TAIR, water, thickness, books_width] : {Case{true, -10, 0, 0.3, 10},
                                                                      {true, 15, 2, 0.3, 10},
                                                                      {true, 15, 2, 0.00502, 10},
                                                                      {true, 15, 2, 0.00003, 10},
                                                                      {true, -10, 0, 0.3, 8},
                                                                      {false, -10, 1, 0.3, 10},
                                                                      {false, 15, 2, 0.3, 12},
                                                                      {false, 25, 3, 0.0001, 10}}) {
    Flume flume = frozen_lake(detailed, {thickness});
    Model& model = flume.model;
    flume.waterbody().meteorology = {.TAIR = TAIR, .TDEW = TAIR - 5, .SRON = 200};
    model.heat.T2(KT, 2) = water;
    model.heat.ice_cover_width(2) = books_width;
    const double before = latent_heat(flume);
    advance_ice(flume);

    const double gained =  // by water and ice [J]
        heat_into_water(flume) * 1000 * model.time.DLT + before - latent_heat(flume);
    const double books = flume.branch().energies.branch_ice_energy * water_heat_capacity;
    EXPECT_NEAR(gained, books, 1e-12 * before + 1e-6)
        << detailed << ", " << TAIR << " C, " << thickness << " m over " << books_width << " m";
    EXPECT_EQ(model.heat.ice_cover_width(2), Flume::width);
  }
}

}  // namespace
}  // namespace pelmaridon
