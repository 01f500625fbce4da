// The sediments and the attached plants, which move on in every step.

#include <array>
#include <cmath>
#include <tuple>

#include <gtest/gtest.h>

#include "kinetics/beaker.hpp"

namespace pelmaridon {
namespace {

constexpr double step = 60 / seconds_per_day;  // [days]

TEST(Sediment, SlidesDecaysAndIsBuriedWhetherOrNotItsFluxesAreRecorded) {
  for (const bool recorded : {false, true}) {
    Scenario s = beaker_scenario();
    narrow_downward(s);
    s.simulate(s.model.layout.dissolved_oxygen_index, 8);
    SedimentParameters& sediment = s.model.waterbodies(1).sediment;
    sediment.sediment_on = true;
    sediment.initial_sediment_decay_rate = per_day(0.2);
    sediment.sediment_burial_rate = per_day(0.03);
    sediment.sediment_downslope_rate = per_day(0.5);
    if (recorded) record_all_fluxes(s);
    Beaker beaker(s);
    PerCell& SED = beaker.model.sediment.SED;
    SED.fill(10);
    beaker.kinetics.update_rates(beaker.model, cursors_of_branch(beaker.model, 1));
    beaker.model.time.kinetics_update_now = false;
    beaker.react();

    // Layer 2 passes on 0.5 x 0.6 x 0.4 of its store in a day, and layer 3 0.5 x 0.5 x 0.5.
    EXPECT_NEAR((SED(2, 2) - 10) / step, -1.3 - 1.2, 1e-9);
    EXPECT_NEAR((SED(3, 2) - 10) / step, -1.3 + 1.2 - 1.25, 1e-9);
    EXPECT_NEAR((SED(4, 2) - 10) / step, -1.3 + 1.25, 1e-9);
  }
}

TEST(Sediment, TakesTheMeanDecayRateOfWhatHasSettled) {
  Scenario s = beaker_scenario();
  s.simulate({{s.model.layout.lpom_index, 1}, {s.model.layout.rpom_index, 3}});
  Waterbody& waterbody = s.model.waterbodies(1);
  waterbody.sediment.sediment_on = waterbody.sediment.dynamic_sediment_decay_on = true;
  waterbody.kinetics.pom_settling_velocity = per_day(1);
  waterbody.kinetics.lpom_decay_rate = per_day(0.5);
  waterbody.kinetics.rpom_decay_rate = per_day(0.1);
  Beaker beaker(s);
  for (int n = 0; n < 2000; ++n) beaker.react();

  const SedimentCompartment& sediment = beaker.model.sediment;
  EXPECT_NEAR(sediment.sediment_decay_rate(4, 2) * seconds_per_day, 0.2, 2e-4);
  EXPECT_NEAR(sediment.SEDC(4, 2), 0.45 * 4 * 2000 * step, 1e-10);
  EXPECT_EQ(sediment.sediment_decay_rate(3, 2), 0) << "no bed, so nothing has settled";
}

Scenario with_epiphyton() {
  Scenario s = beaker_scenario({.epiphyton = 1});
  narrow_downward(s);
  s.model.waterbodies(1).epiphyton(1).epiphyton_group_active = true;
  s.model.waterbodies(1).epiphyton(1).initial_epiphyton.value = 4;
  s.model.waterbodies(1).light.water_extinction = 0;
  return s;
}

TEST(Epiphyton, GrowsUntilItIsCrowdedOrHasUsedUpThePhosphate) {
  Scenario s = with_epiphyton();
  const ConstituentLayout& c = s.model.layout;
  s.simulate({{c.phosphate_index, 1}, {c.nitrate_index, 1}});
  s.model.groups.epiphyton(1).growth_coefficient = per_day(2);
  s.model.groups.epiphyton(1).epiphyton_rate_value5 = per_day(0.1);
  Beaker beaker(s, /*sunlight=*/100);
  beaker.concentration(c.phosphate_index, 4) = 0.005 * 4 * 0.25 * step;
  beaker.react();

  const EpiphytonState& state = beaker.model.epiphyton;
  EXPECT_NEAR((state.EPI(3, 2, 1) / 4 - 1) / step, 0.4 * 2 * 12 / 16 - 0.1, 1e-6);
  EXPECT_NEAR((state.EPI(4, 2, 1) / 4 - 1) / step, 0.25 - 0.1, 1e-9);
  // 30 m of bed and two banks of 1 m, in a cross-section of 60 m2.
  EXPECT_NEAR(state.epiphyton_concentration(3, 2, 1), state.EPI(3, 2, 1) * 32 / 60, 1e-12);
}

TEST(Epiphyton, FeelsTheTemperatureWhenNoConstituentIsSimulated) {
  Scenario s = with_epiphyton();
  s.model.groups.epiphyton(1).mortality_coefficient = per_day(1);
  Beaker beaker(s);
  beaker.model.heat.T1.fill(60);  // its mortality is then twice the coefficient
  EXPECT_NEAR((beaker.react().model.epiphyton.EPI(3, 2, 1) / 4 - 1) / step, -2, 1e-4);
}

class Macrophytes : public testing::Test {
 protected:
  /// The growth of a day, as a share of the plants that stand on the lowest bed, in the three
  /// layers of their column from the top down.
  std::array<double, 3> growth(double initial_concentration) {
    s.model.waterbodies(1).macrophytes(1) = {
        .macrophyte_group_on = true, .macrophyte_initial_concentration = initial_concentration};
    Beaker beaker(s, /*sunlight=*/45);
    const auto biomass = [&](int K) {
      return beaker.model.macrophytes.macrophyte_biomass(4, K, 2, 1);
    };
    const double start = biomass(4);
    beaker.react();
    extinction = beaker.model.heat.EXT(4, 2);
    return {biomass(2) / start / step, biomass(3) / start / step, (biomass(4) / start - 1) / step};
  }

  void SetUp() override {
    narrow_downward(s);
    s.model.waterbodies(1).light.water_extinction = 0;
    plant.macrophyte_max_growth_rate = per_day(5);
    plant.macrophyte_mortality_coefficient = per_day(0.5);
  }

  Scenario s = beaker_scenario({.macrophytes = 1});
  MacrophyteParameters& plant = s.model.groups.macrophytes(1);
  double extinction = 0;
};

// The light is at its half-saturation, so they gain 0.4 x 5 x 0.5 a day and lose 0.7 x 0.5. They
// shoot above 12 g/m3, and stop growing above 60.
TEST_F(Macrophytes, ThickenThenShootUpwardThenStop) {
  for (const auto& [concentration, above, in_place] :
       {std::tuple{10, 0.0, 0.65}, {20, 0.65, 0.0}, {70, 0.0, -0.35}}) {
    const auto [surface, middle, bottom] = growth(concentration);
    EXPECT_EQ(surface, 0);
    EXPECT_NEAR(middle, above, 1e-9) << concentration << " g/m3";
    EXPECT_NEAR(bottom, in_place, 1e-9) << concentration << " g/m3";
  }
}

TEST_F(Macrophytes, LoseNoMoreThanThereIs) {
  plant.macrophyte_mortality_coefficient = per_day(10 / step);
  EXPECT_DOUBLE_EQ(growth(10)[2] * step, -1);
}

TEST_F(Macrophytes, ShadeThemselvesAndTheWater) {
  plant.macrophyte_light_extinction = 0.1;
  const double light = 1 - std::exp(-1.0);  // the mean over an optical depth of 1
  EXPECT_NEAR(growth(10)[2], 0.4 * 5 * light / (1 + light) - 0.35, 1e-9);
  EXPECT_NEAR(extinction, 0.3, 1e-3) << "their bed is 30 m of the surface's 100";
}

}  // namespace
}  // namespace pelmaridon
