/*
 * Checks what drives algae and zooplankton: the temperature limbs on their own, then growth,
 * uptake, grazing and losses as sources after a step of the kinetics. Most tests set a few rates,
 * build a Beaker and compare each source with a sum done by hand. The factors 0.4 and 0.7 in those
 * sums are the temperature multipliers of the fixture's round curves: 0.4 for growth, respiration
 * and excretion, 0.7 for mortality.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "kinetics/beaker.hpp"
#include "kinetics/temperature_response.hpp"

namespace pelmaridon {
namespace {

TEST(TemperatureLimb, PassesThroughItsPointsAndSurvivesAnOverflow) {
  const LogisticLimb rising = rising_limb({5, 25, 0.1, 0.98});
  const LogisticLimb falling = falling_limb({30, 38, 0.95, 0.2});
  EXPECT_NEAR(rising.multiplier(5), 0.1, 1e-14);
  EXPECT_NEAR(rising.multiplier(25), 0.98, 1e-14);
  EXPECT_NEAR(falling.multiplier(30), 0.95, 1e-14);
  EXPECT_NEAR(falling.multiplier(38), 0.2, 1e-14);

  // To climb from 0.1 to 0.99 within 0.001 degrees, a logistic needs a slope of about 6.8 / 0.001
  // = 6800 per degree. At 30 degrees the exponent is then near 170000, while exp overflows a
  // double past 709. A quotient of two infinities would be NaN and fail the comparison with 1.
  const LogisticLimb step = rising_limb({5, 5.001, 0.1, 0.99});
  EXPECT_EQ(step.multiplier(30), 1);
  EXPECT_NEAR(step.multiplier(0), 0, 1e-300);
}

/// Steele's function over a layer, by the midpoint rule.
double mean_light_factor(double surface, double extinction, double top, double bottom) {
  // Light is counted in multiples of the saturating light, so the factor peaks at 1 where `light`
  // is 1. The sum serves as a check that is independent of any closed form.
  constexpr int slices = 2000;
  double sum = 0;
  for (int n = 0; n < slices; ++n) {
    const double light =
        surface * std::exp(-extinction * (top + (bottom - top) * (n + 0.5) / slices));
    sum += light * std::exp(1 - light);
  }
  return sum / slices;
}

TEST(Algae, GrowAsFastAsTheScarcestOfLightAndNutrientsAllows) {
  Scenario s = beaker_scenario({.algae = 1});
  const ConstituentLayout& c = s.model.layout;
  const int algae = c.algal_index(1);
  s.simulate({{algae, 2}, {c.phosphate_index, 0.03}, {c.dissolved_oxygen_index, 8}});
  AlgalGroupParameters& group = s.model.groups.algae(1);
  group.growth_coefficient = per_day(3);
  group.respiration_coefficient = per_day(0.2);
  group.excretion_coefficient = per_day(0.1);
  group.mortality_coefficient = per_day(0.3);
  group.p_half_saturation = 0.01;
  group.n_half_saturation = 0.05;  // without effect, since no nitrogen is simulated
  group.algal_extinction = 0.2;
  Beaker beaker(s, /*sunlight=*/150);
  beaker.react();

  for (const int K : {2, 3, 4}) {
    // Sunlight of 150 is 1.5 times saturation, and 2 g/m3 of algae add 2 x 0.2 to the water's own
    // extinction. The means are about 0.98, 0.81 and 0.50 from the top down. Phosphorus allows
    // 0.03 / (0.03 + 0.01) = 0.75, so it limits layers 2 and 3, and light limits layer 4.
    const double light = mean_light_factor(1.5, 0.35 + 2 * 0.2, K - 2, K - 1);
    const double growth = 0.4 * 3 * std::min(light, 0.75);
    const double losses = 0.4 * (0.2 + 0.1 * (1 - light)) + 0.7 * 0.3;
    EXPECT_NEAR(beaker.source(algae, K), 2 * (growth - losses), 1e-6) << "layer " << K;
  }
  EXPECT_NEAR(Beaker(s, 0).react().source(algae, 2), -2 * (0.4 * 0.2 + 0.7 * 0.3), 1e-12)
      << "at night they neither grow nor excrete";
}

TEST(Algae, InPerfectlyClearWaterEveryLayerHasTheLightOfTheSurface) {
  Scenario s = beaker_scenario({.algae = 1});
  s.simulate(s.model.layout.algal_index(1), 1);
  s.model.waterbodies(1).light.water_extinction = 0;
  Beaker beaker(s, /*sunlight=*/50);
  // The mean over a layer has the extinction in its denominator, so clear water needs the limit,
  // which is the factor at the surface. No step is taken: building the Beaker already fills the
  // limitations.
  EXPECT_NEAR(beaker.model.constituents.algal_limitations.light(4, 2, 1), 0.5 * std::exp(0.5),
              1e-6);
}

TEST(Algae, ShareTheirUptakeBetweenAmmoniumAndNitrate) {
  struct Case {
    int option;
    double half_saturation, ammonium, nitrate, as_ammonium;
  };
  for (const auto [option, half_saturation, ammonium, nitrate, as_ammonium] : {
           // Option 1 shares by concentration: 0.1 / 0.4 = 0.25. Option 2 adds that share times
           // 0.1 / (0.1 + 0.3) to the nitrate's share of 0.75 times 0.1 / (0.1 + 0.1), which makes
           // 0.4375. With a half-saturation of 0 and one of the two forms absent, these quotients
           // contain 0 / 0, yet the share must come out as 0 or 1.
           Case{1, 0.1, 0.1, 0.3, 0.25},
           {2, 0.1, 0.1, 0.3, 0.25 * 0.25 + 0.75 * 0.5},
           {2, 0, 0, 0.3, 0},
           {2, 0, 0.1, 0, 1},
       }) {
    Scenario s = beaker_scenario({.algae = 1});
    const ConstituentLayout& c = s.model.layout;
    s.simulate({{c.algal_index(1), 1}, {c.ammonium_index, ammonium}, {c.nitrate_index, nitrate}});
    AlgalGroupParameters& group = s.model.groups.algae(1);
    group.growth_coefficient = per_day(1);
    group.n_half_saturation = 0.02;
    group.ammonium_preference_option = option;
    group.nh4_preference_half_saturation = half_saturation;
    Beaker beaker(s, /*sunlight=*/100);

    const double uptake = 0.08 * beaker.react().source(c.algal_index(1), 2);
    // Without growth both comparisons below would hold as 0 = 0.
    ASSERT_GT(uptake, 0);
    EXPECT_NEAR(beaker.source(c.ammonium_index, 2), -uptake * as_ammonium, 1e-14);
    EXPECT_NEAR(beaker.source(c.nitrate_index, 2), -uptake * (1 - as_ammonium), 1e-14);
  }
}

TEST(Zooplankton, FeedByPreferenceAndSuffocateWithoutOxygen) {
  Scenario s = beaker_scenario({.algae = 1, .zooplankton = 1});
  const ConstituentLayout& c = s.model.layout;
  const int algae = c.algal_index(1);
  const int grazers = c.zooplankton_index(1);
  s.simulate({{algae, 0.9}, {c.lpom_index, 0.6}, {grazers, 0.5}, {c.dissolved_oxygen_index, 8}});
  ZooplanktonParameters& group = s.model.groups.zooplankton(1);
  group.zooplankton_max_ingestion_rate = per_day(5);
  group.zooplankton_respiration_coefficient = per_day(0.2);
  group.zooplankton_mortality_coefficient = per_day(0.25);
  group.zooplankton_food_threshold = 0.2;
  group.zooplankton_algae_preference(1) = 1;
  group.zooplankton_pom_preference = 0.5;
  Beaker beaker(s);
  beaker.concentration(c.dissolved_oxygen_index, 3) = 1.9;
  // Each layer is a case of its own. Layer 4 has the same food as layer 2, so only the losses of
  // its few grazers can set it apart.
  beaker.concentration(grazers, 4) = 0.1;
  beaker.react();

  // Of 1.2 g/m3 of food, three quarters are algae. They eat 0.4 x 5 x 1.0 / 2.0 = 1 a day, respire
  // 0.1 and die at 0.05.
  EXPECT_NEAR(beaker.source(grazers, 2), 0.5 * (0.6 - 0.1 - 0.05), 1e-12);
  EXPECT_NEAR(beaker.source(algae, 2), -0.5 * 0.75, 1e-12);
  // The particles gain the 0.4 of the food that is not assimilated and the 0.05 that die, and lose
  // the quarter of the food that was grazed from them.
  EXPECT_NEAR(beaker.source(c.lpom_index, 2), 0.5 * (0.4 + 0.05 - 0.25), 1e-12);
  // Short of oxygen they fast and die twice as fast; under the threshold they lose nothing.
  EXPECT_NEAR(beaker.source(grazers, 3), -0.5 * (0.1 + 2 * 0.05), 1e-12);
  EXPECT_NEAR(beaker.source(grazers, 4), 0.1 * 0.6, 1e-12);
}

}  // namespace
}  // namespace pelmaridon
