/*
 * Checks the balances of dissolved and particulate matter across the whole kinetics: what one pool
 * loses must appear in another, in the recorded fluxes and in the derived totals. The tests choose
 * the constituents and rates, build a Beaker, adjust single layers or fields in its model and then
 * call react(). Sources are compared in g/m3 a day, mostly with sums done by hand. In these sums a
 * factor of 0.5 stands for the effect of temperature on decay, nitrification, denitrification and
 * the demand of the bed.
 */
#include <gtest/gtest.h>

#include "fixtures/food_web.hpp"
#include "kinetics/beaker.hpp"

namespace pelmaridon {
namespace {

// The bed gets both a store of sediment that decays and a fixed oxygen demand. The narrowing
// widths expose bed in every layer, so layer 2 is affected as well as the lowest.
Scenario food_web_on_sediment(const GroupCounts& groups) {
  Scenario s = beaker_scenario(groups);
  narrow_downward(s);
  simulate_food_web(s);
  s.model.waterbodies(1).initial.initial_sediment.value = 20;
  s.model.sediment.SOD.fill(per_day(1));
  return s;
}

// All matter has the same composition, so every process must move carbon and oxygen in one ratio.
TEST(WaterChemistry, CarbonMirrorsOxygenThroughTheWholeFoodWeb) {
  Scenario s = food_web_on_sediment(
      {.algae = 2, .epiphyton = 1, .cbod = 2, .macrophytes = 1, .zooplankton = 2});
  const ConstituentLayout& c = s.model.layout;
  s.simulate({{c.tic_index, 12}, {c.alkalinity_index, 50}});
  compute_ph(s);
  // Nitrification uses oxygen without releasing carbon and would break the ratio.
  s.model.waterbodies(1).kinetics.nitrification_rate = 0;
  s.model.groups.epiphyton(1).pom_fraction = 0;  // their particles add to the bed's carbon only
  // The oxygen demand of the bed is a given rate with no matter behind it, so its carbon has to be
  // put in the same ratio by hand: 1.4 g of oxygen for 0.45 g of carbon.
  s.model.waterbodies(1).kinetics.tic_sod_release_fraction = 0.45 / 1.4;
  Beaker beaker(s, /*sunlight=*/200);
  // Ice stops the exchange of both gases with the air, which follows two separate deficits and not
  // the common ratio.
  beaker.model.heat.segment_ice_cover.fill(true);
  // Sediment and attached plants move on in every step, so the second step also tests the sources
  // from stores that the first has changed.
  beaker.react().react();

  for (const int K : {2, 3, 4}) {
    const double oxygen = beaker.source(c.dissolved_oxygen_index, K);
    // Without a real turnover the comparison below would hold as 0 = 0.
    ASSERT_GT(std::abs(oxygen), 0.1);
    EXPECT_NEAR(beaker.source(c.tic_index, K), -oxygen * 0.45 / 1.4, 1e-12) << "layer " << K;
  }
}

TEST(WaterChemistry, TheRecordedFluxesAddUpToTheSources) {
  Scenario s = food_web_on_sediment({.algae = 2, .epiphyton = 1});
  const ConstituentLayout& c = s.model.layout;
  s.simulate({{c.dissolved_silica_index, 3}, {c.particulate_silica_index, 1}, {c.iron_index, 2}});
  s.model.groups.algae(1).si_ratio = s.model.groups.epiphyton(1).si_ratio = 0.2;
  WaterbodyKineticParameters& k = s.model.waterbodies(1).kinetics;
  k.po4_sod_release_fraction = k.nh4_sod_release_fraction = k.dsi_sod_release_fraction = 0.1;
  k.fe_sod_release_fraction = k.po4_partition_coefficient = k.organic_si_ratio = 0.2;
  k.denitrification_rate = k.no3_sediment_uptake_rate = k.pbsi_dissolution_rate = per_day(0.3);
  k.fe_settling_velocity = k.pbsi_settling_velocity = per_day(0.7);
  k.dsi_settling_velocity = 0.5;
  record_all_fluxes(s);
  Beaker beaker(s, /*sunlight=*/200);
  beaker.react().react();

  using namespace flux;
  // The sign is only a weight: the flux is looked up by the absolute number, then added or
  // subtracted. Requiring that each flux differs from 0 keeps a process that never ran from
  // passing unnoticed.
  const auto sum = [&](std::initializer_list<int> fluxes) {
    double total = 0;
    for (const int number : fluxes) {
      EXPECT_NE(beaker.flux(std::abs(number), 2), 0) << kinetic_flux_name(std::abs(number));
      total += (number > 0 ? 1 : -1) * beaker.flux(std::abs(number), 2);
    }
    return total;
  };
  // A flux with a minus sign is a sink.
  const auto expect_source = [&](int constituent, std::initializer_list<int> fluxes) {
    EXPECT_NEAR(beaker.source(constituent, 2), sum(fluxes), 1e-12) << "constituent " << constituent;
  };
  expect_source(c.phosphate_index, {po4_algal_net, po4_epiphyton_net, po4_om_decay,
                                    po4_sediment_decay, po4_sod_release, po4_net_settling});
  expect_source(
      c.ammonium_index,
      {nh4_algal_respiration, -nh4_algal_growth, nh4_epiphyton_respiration, -nh4_epiphyton_growth,
       nh4_pom_decay, nh4_dom_decay, nh4_sediment_decay, nh4_sod_release, -nh4_nitrification});
  // Nitrification is recorded once and used twice, as a sink of ammonium above and as a source of
  // nitrate here. The transfers from labile to refractory matter below work in the same way.
  expect_source(c.nitrate_index, {nh4_nitrification, -no3_denitrification, -no3_algal_growth,
                                  -no3_epiphyton_growth, -no3_sediment_uptake});
  expect_source(c.dissolved_silica_index,
                {dsi_pbsi_decay, dsi_sediment_decay, dsi_sod_release, dsi_net_settling,
                 -dsi_algal_growth, -dsi_epiphyton_growth});
  expect_source(c.particulate_silica_index, {pbsi_algal_mortality, pbsi_net_settling, -pbsi_decay});
  expect_source(c.iron_index, {fe_net_settling, fe_sediment_release});
  expect_source(c.ldom_index,
                {ldom_algal_mortality, ldom_epiphyton_mortality, -ldom_decay, -ldom_to_rdom_decay});
  expect_source(c.rdom_index, {ldom_to_rdom_decay, -rdom_decay});
  expect_source(c.lpom_index, {lpom_algal_production, lpom_epiphyton_production, lpom_net_settling,
                               -lpom_decay, -lpom_to_rpom_decay});
  expect_source(c.rpom_index, {lpom_to_rpom_decay, rpom_net_settling, -rpom_decay});
  // Reaeration has no minus sign because its flux carries its own: positive when the water takes
  // up oxygen, negative when it gives it off. The net settling fluxes above are signed likewise.
  expect_source(c.dissolved_oxygen_index,
                {do_algal_production, -do_algal_respiration, do_epiphyton_production,
                 -do_epiphyton_respiration, -do_om_decay, -do_nitrification, do_reaeration,
                 -do_sediment_uptake, -do_sod_uptake});
}

TEST(WaterChemistry, WithoutOxygenDecayStopsAndTheBedGivesUpItsNutrients) {
  Scenario s = beaker_scenario();
  narrow_downward(s);
  const ConstituentLayout& c = s.model.layout;
  const int oxygen = c.dissolved_oxygen_index;
  s.simulate({{oxygen, 0}, {c.ldom_index, 2}, {c.phosphate_index, 0}, {c.iron_index, 0}});
  s.simulate({{c.ammonium_index, 1}, {c.nitrate_index, 3}});
  // With a half-saturation of 0, oxygen acts as a switch: decay runs at its full rate wherever
  // there is some, and not at all where there is none.
  s.model.groups.oxygen_half_saturation = 0;
  s.model.sediment.SOD.fill(per_day(2));
  WaterbodyKineticParameters& k = s.model.waterbodies(1).kinetics;
  k.ldom_decay_rate = k.nitrification_rate = k.denitrification_rate = per_day(0.2);
  k.po4_sod_release_fraction = 0.01;
  k.fe_sod_release_fraction = 0.3;
  Beaker beaker(s);
  beaker.concentration(oxygen, 3) = 5;
  beaker.react();

  // Layer 3 has oxygen, and bed under half its width.
  EXPECT_NEAR(beaker.source(c.ldom_index, 3), -0.2, 1e-12);
  EXPECT_NEAR(beaker.source(c.nitrate_index, 3), 0.1, 1e-12);
  // This is only the phosphorus of the 0.2 g/m3 of organic matter that decays. The bed releases
  // none while the water above it has oxygen.
  EXPECT_NEAR(beaker.source(c.phosphate_index, 3), 0.2 * 0.005, 1e-12);
  // The decay takes 1.4 g of oxygen per gram and the nitrification 4.57 g per gram of nitrogen.
  // The bed takes 2 x 0.5 for the temperature x 0.5 for its share of the width.
  EXPECT_NEAR(beaker.source(oxygen, 3), -0.2 * 1.4 - 0.1 * 4.57 - 0.5, 1e-12);
  // Layer 4 has none, and bed under all of it.
  EXPECT_EQ(beaker.source(c.ldom_index, 4), 0);
  // The bed's demand takes no oxygen where none is left, so the concentration is not driven below
  // 0.
  EXPECT_EQ(beaker.source(oxygen, 4), 0);
  // Denitrification takes over where oxygen is absent: 0.2 x 3 x 0.5. In layer 3 it did not run,
  // or the nitrate there would have gained less than 0.1.
  EXPECT_NEAR(beaker.source(c.nitrate_index, 4), -0.3, 1e-12);
  // The releases are fractions of the bed's demand of 2 x 0.5 = 1 g/m2 a day, although that demand
  // takes no oxygen here: 0.01 of it as phosphate and 0.3 as iron.
  EXPECT_NEAR(beaker.source(c.phosphate_index, 4), 0.01, 1e-12);
  EXPECT_NEAR(beaker.source(c.iron_index, 4), 0.3, 1e-12);
}

TEST(WaterChemistry, SorbedPhosphateSinksThroughUnevenLayersWithoutLoss) {
  Scenario s(Basin{.segments = 2, .layers = 3, .level = 2.5}, {.solids = 1});
  const ConstituentLayout& c = s.model.layout;
  s.simulate({{c.suspended_solids_index(1), 10}, {c.phosphate_index, 0.2}});
  s.simulate(c.dissolved_oxygen_index, 8);
  s.model.groups.oxygen_half_saturation = 0;
  s.model.groups.solids(1).solids_settling_velocity = per_day(2);
  s.model.waterbodies(1).kinetics.po4_partition_coefficient = 0.1;
  Beaker beaker(s);
  // The sorbed share follows from this derived value and not from the solids themselves, so it is
  // set to match their 10 g/m3: 0.1 x 10 / (1 + 0.1 x 10) = 0.5.
  beaker.model.constituents.derived_constituents.slice(derived::TISS).fill(10);
  beaker.react();

  // Half of it is sorbed, so 0.2 g/m2 a day leaves the surface cell of 1.5 m and passes the next.
  EXPECT_NEAR(beaker.source(c.phosphate_index, 3), -0.2 / 1.5, 1e-12);
  // The gain has to be divided by the thickness of this cell, 1 m, and not by the 1.5 m of the
  // cell it came from. Otherwise 0.133 would arrive against the 0.2 that leaves.
  EXPECT_NEAR(beaker.source(c.phosphate_index, 4), 0, 1e-12);
}

TEST(WaterChemistry, IronCannotBindMorePhosphateThanThereIs) {
  Scenario s = beaker_scenario({.algae = 1});
  const ConstituentLayout& c = s.model.layout;
  s.simulate({{c.algal_index(1), 1}, {c.phosphate_index, 0.1}, {c.iron_index, 5}});
  s.model.groups.algae(1).p_half_saturation = 0.01;
  s.model.waterbodies(1).kinetics.po4_partition_coefficient = 1;
  // The iron takes up all of the phosphate, so the limitation must stop at exactly 0 and not turn
  // negative. It is read without a step, as building the Beaker fills it.
  EXPECT_EQ(Beaker(s).model.constituents.algal_limitations.phosphorus(3, 2, 1), 0);
}

TEST(WaterChemistry, OnlySimulatedCbodGroupsDecayAndReleaseNutrients) {
  Scenario s = beaker_scenario({.cbod = 3});
  const ConstituentLayout& c = s.model.layout;
  s.simulate({{c.dissolved_oxygen_index, 8}, {c.phosphate_index, 0}});
  // Group 3 is left out here but its phosphorus is simulated below, while group 1 has no
  // phosphorus of its own. The three groups thus cover three different cases.
  s.simulate({{c.cbod_index(1), 10}, {c.cbod_index(2), 20}});
  s.simulate({{c.cbod_phosphorus_index(2), 0.7}, {c.cbod_phosphorus_index(3), 5}});
  for (CbodGroupParameters& group : s.model.groups.cbod) {
    group.cbod_decay_rate = per_day(0.1);
    group.cbod_p_ratio = 0.02;
  }
  record_all_fluxes(s);
  Beaker beaker(s);
  beaker.react();

  EXPECT_NEAR(beaker.flux(flux::cbod_decay, 3), 3, 1e-12);
  // Group 1 releases phosphorus by its ratio, 10 x 0.02 = 0.2. Group 2 has a pool of its own, so
  // its 0.7 counts and its ratio does not.
  EXPECT_NEAR(beaker.source(c.phosphate_index, 3), 0.1 * (10 * 0.02 + 0.7), 1e-12);
  EXPECT_EQ(beaker.source(c.cbod_phosphorus_index(3), 3), 0);
}

TEST(WaterChemistry, BlankCoefficientsOfIdleProcessesDoNoHarm) {
  Scenario s = beaker_scenario({.algae = 1, .epiphyton = 1, .cbod = 1, .zooplankton = 1});
  for (const int constituent : one_to(s.model.layout.constituent_count)) s.simulate(constituent, 1);
  Waterbody& waterbody = s.model.waterbodies(1);
  // The reset to defaults also removes the rates and curves that the fixture has set, here for the
  // waterbody and further down for the groups.
  waterbody.kinetics = {};
  waterbody.sediment = {.sediment_on = true, .dynamic_sediment_decay_on = false};
  waterbody.epiphyton(1).epiphyton_group_active = true;
  s.model.groups = make_model(s.model.dimensions).groups;
  compute_ph(s);
  Beaker beaker(s, /*sunlight=*/100);
  beaker.model.heat.segment_ice_cover.fill(true);
  beaker.react().react().kinetics.compute_derived_constituents(beaker.model);

  // Equality with 0 also catches a NaN, such as a quotient of two blank coefficients would leave,
  // because NaN equals nothing.
  for (const int constituent : one_to(s.model.layout.constituent_count)) {
    EXPECT_EQ(beaker.source(constituent, 2), 0) << "constituent " << constituent;
  }
  for (const int variable : one_to(derived_constituent_count)) {
    EXPECT_TRUE(std::isfinite(beaker.derived(variable, 2))) << "variable " << variable;
  }
  EXPECT_EQ(beaker.model.sediment.SED(4, 2), 0);
  EXPECT_EQ(beaker.model.epiphyton.EPI(4, 2, 1), 0);
}

TEST(DerivedVariables, SumWhatEachPoolHolds) {
  Scenario s = beaker_scenario({.solids = 1, .algae = 1, .cbod = 1, .zooplankton = 1});
  const ConstituentLayout& c = s.model.layout;
  // The concentrations double from pool to pool, so a pool that is missing or counted twice gives
  // a sum of its own. The 60 below is 4 + 8 + 16 + 32, the particles with the algae and the
  // grazers.
  s.simulate({{c.ldom_index, 1}, {c.rdom_index, 2}, {c.lpom_index, 4}, {c.rpom_index, 8}});
  s.simulate({{c.algal_index(1), 16}, {c.zooplankton_index(1), 32}, {c.cbod_index(1), 64}});
  s.simulate({{c.ldom_p_index, 0.5}, {c.cbod_nitrogen_index(1), 3}, {c.phosphate_index, 0.25}});
  s.simulate({{c.ammonium_index, 0.3}, {c.nitrate_index, 0.6}, {c.dissolved_oxygen_index, 4.5475}});
  s.simulate(c.suspended_solids_index(1), 100);
  s.model.groups.cbod(1).cbod_c_ratio = 0.25;
  s.model.groups.algae(1).respiration_coefficient = per_day(0.5);
  s.model.waterbodies(1).kinetics.po4_partition_coefficient = 0.1;
  Beaker beaker(s);
  beaker.model.grid.altitude_pressure_factor.fill(1);
  beaker.model.constituents.derived_constituents.slice(derived::TISS).fill(100);
  beaker.kinetics.compute_derived_constituents(beaker.model);

  using namespace derived;
  // A simulated nutrient pool replaces the fixed ratio: the labile matter counts with its 0.5, and
  // only the 2 g/m3 of refractory matter go by 0.005. No nitrogen pool is simulated for either, so
  // both go by 0.08, and the 3 is the nitrogen of the CBOD.
  const double dop = 0.5 + 0.005 * 2;
  const double don = 0.08 * 3 + 3;
  // CBOD adds 64 x 0.25 = 16 of carbon but its full 64 to the oxygen demand. The suspended solids
  // are 100 + 4 + 8 + 16, without the zooplankton.
  for (const auto& [variable, value] : std::initializer_list<std::pair<int, double>>{
           {dissolved_organic_carbon, 0.45 * 3 + 16},
           {particulate_organic_carbon, 0.45 * 60},
           {total_organic_carbon, 0.45 * 63 + 16},
           {dissolved_organic_nitrogen, don},
           {total_kjeldahl_nitrogen, don + 0.08 * 60 + 0.3},
           {total_nitrogen, don + 0.08 * 60 + 0.9},
           {dissolved_organic_phosphorus, dop},
           {TP, dop + 0.005 * 60 + 0.25},
           {algal_net_production, -0.4 * 0.5 * 16},
           {chlorophyll_a, 160},
           {total_suspended_solids, 128},
           {total_oxygen_demand, 1.4 * 63 + 64},
       }) {
    EXPECT_NEAR(beaker.derived(variable, 3), value, 1e-10) << "variable " << variable;
  }
  // 4.5475 is half of 9.095, the saturation of fresh water at 20 deg C.
  EXPECT_NEAR(beaker.derived(do_percent_saturation, 3), 50, 0.01);
}

}  // namespace
}  // namespace pelmaridon
