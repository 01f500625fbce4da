// What settles, rises or cycles through the food web of a closed basin is all still there.

#include <vector>

#include <gtest/gtest.h>

#include "fixtures/food_web.hpp"
#include "fixtures/whole_run.hpp"

namespace pelmaridon {
namespace {

/// The surface cell is thicker than the others.
Scenario closed_basin(const GroupCounts& groups, bool narrowing) {
  Scenario s(Basin{.segments = 2, .layers = 5, .level = 4.6}, groups);
  // Layers count from 2 at the top, so five of them narrow from 100 in layer 2 to 40 in layer 6.
  if (narrowing) s.widths([](int K, int) { return 130.0 - 15 * K; });
  use_round_curves(s);
  s.time_step(300);
  return s;
}

/// [g]
double mass(const Model& model, int constituent) {
  // Concentration in g/m3 times cell volume in m3 gives grams. Nothing in the sediment is counted
  // here.
  return volume_integral(model, [&](int K, int I) {
    return model.constituents.start_concentration(K, I, constituent);
  });
}

double mass(const Model& model, const std::vector<int>& constituents) {
  double sum = 0;
  for (const int constituent : constituents) sum += mass(model, constituent);
  return sum;
}

TEST(ElementConservation, WhatSettlesOutOfTheWaterLiesInTheSediment) {
  for (const bool narrowing : {false, true}) {
    Scenario s = closed_basin({}, narrowing);
    const int lpom = s.model.layout.lpom_index;
    s.simulate(lpom, 4);
    s.model.waterbodies(1).kinetics.pom_settling_velocity = per_day(1.5);
    s.model.waterbodies(1).sediment.sediment_on = true;
    Simulation run(s.finish(), s.directory());
    const Model& model = run.model();
    // Only the water is weighed before the first step, so the balance below also needs a bed that
    // starts empty.
    const double start = mass(model, lpom);
    run_until(run, 4);

    const double settled = volume_integral(model, model.sediment.SED);
    // Without this, matter that had merely stayed in the water would satisfy the balance too.
    EXPECT_GT(settled, 0.7 * start);
    EXPECT_NEAR((mass(model, lpom) + settled) / start, 1, 1e-10) << "narrowing: " << narrowing;
  }
}

TEST(ElementConservation, RisingMatterGathersUnderTheSurface) {
  // A single layer is surface and bottom at once, so matter must stay in it; with five, it has to
  // climb through the cells above.
  for (const int layers : {1, 5}) {
    Scenario s(Basin{.segments = 2, .layers = layers}, {.generic = 1, .algae = 1});
    s.widths([](int K, int) { return 130.0 - 15 * K; });
    s.time_step(300);
    const std::vector rising{s.model.layout.generic_index(1), s.model.layout.algal_index(1)};
    for (const int constituent : rising) s.simulate(constituent, 1);
    // A negative settling velocity carries matter upwards, here by 20 m a day.
    s.model.groups.generic(1).generic_settling_velocity = per_day(-20);
    s.model.groups.algae(1).algal_settling_velocity = per_day(-20);
    Simulation run(s.finish(), s.directory());
    run_until(run, 3);

    const Model& model = run.model();
    const double volume = stored_volume(model);
    for (const int constituent : rising) {
      // Both constituents start at 1 g/m3, so mass over volume stays 1 unless some escapes through
      // the surface.
      EXPECT_NEAR(mass(model, constituent) / volume, 1, 1e-12) << layers << " layers";
      // The two segments are alike, so cell (2, 2) counts twice. At a mean of 1 g/m3 the total
      // mass equals the volume in number, which makes the ratio below a share of the mass. This
      // needs the surface to stay in layer 2.
      const double in_surface_cells =
          2 * model.geometry.cell_volume(2, 2) *
          model.constituents.constituent_concentration(2, 2, constituent);
      EXPECT_GT(in_surface_cells / volume, 0.99);
    }
  }
}

/// The mass of an element in the water and the sediment, given its share of living matter.
double element_mass(const Model& model, const std::vector<int>& carriers, double share,
                    const PerCell& sediment) {
  // One share serves all algae and zooplankton: at 0.005, 1000 g of them hold 5 g of phosphorus. A
  // group set up with another share would upset the balance.
  double living = 0;
  for (const int group : model.layout.algae) living += mass(model, group);
  for (const int group : model.layout.zooplankton) living += mass(model, group);
  // The water has already received the decay that the sediment gives up in the next step.
  const double decayed = 300 * 0.5 * model.waterbodies(1).sediment.initial_sediment_decay_rate;
  return mass(model, carriers) + share * living + (1 - decayed) * volume_integral(model, sediment);
}

TEST(ElementConservation, AClosedFoodWebKeepsItsPhosphorusAndNitrogen) {
  Scenario s = closed_basin({.algae = 2, .cbod = 1, .zooplankton = 2}, /*narrowing=*/true);
  simulate_food_web(s);
  Simulation run(s.finish(), s.directory());
  Model& model = run.model();
  model.waterbodies(1).meteorology.SRON = 200;
  model.heat.SHADE.fill(1.0);

  const ConstituentLayout& c = model.layout;
  // The captures are by reference, so each call weighs the model as it then stands. A dissolved or
  // particulate pool left out of the list would look like a loss as soon as matter passed through
  // it.
  const auto phosphorus = [&] {
    return element_mass(model,
                        {c.phosphate_index, c.ldom_p_index, c.rdom_p_index, c.lpom_p_index,
                         c.rpom_p_index, c.cbod_phosphorus_index(1)},
                        0.005, model.sediment.SEDP);
  };
  // Ammonium and nitrate both count, so turning one into the other changes nothing. Nitrogen that
  // left the listed pools, the living matter and the sediment would show as a loss.
  const auto nitrogen = [&] {
    return element_mass(model,
                        {c.ammonium_index, c.nitrate_index, c.ldom_n_index, c.rdom_n_index,
                         c.lpom_n_index, c.rpom_n_index, c.cbod_nitrogen_index(1)},
                        0.08, model.sediment.SEDN);
  };
  const double phosphorus_at_start = phosphorus();
  const double nitrogen_at_start = nitrogen();
  run_until(run, 11);

  EXPECT_NEAR(phosphorus() / phosphorus_at_start, 1, 1e-10);
  EXPECT_NEAR(nitrogen() / nitrogen_at_start, 1, 1e-10);
  // The cycle has turned: without growth, their own losses would leave the algae 0.08 g/m3.
  EXPECT_GT(mass(model, c.algal_index(2)) / stored_volume(model), 0.08);
  // Enough phosphorus must reach the bed for the sediment's term in the balance to be put to the
  // test.
  EXPECT_GT(volume_integral(model, model.sediment.SEDP), 0.02 * phosphorus_at_start);
}

}  // namespace
}  // namespace pelmaridon
