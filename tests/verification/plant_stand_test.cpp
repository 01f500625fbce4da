// Rooted plants that take room from the water, in channels that have tripped up such models.

#include <cmath>
#include <functional>
#include <string>

#include <gmock/gmock.h>

#include "fixtures/food_web.hpp"
#include "fixtures/whole_run.hpp"
#include "model/plant_drag.hpp"

namespace pelmaridon {
namespace {

Scenario planted_pool() {
  Scenario s(Basin{.segments = 3, .layers = 4, .level = 3.7}, {.generic = 1, .macrophytes = 2});
  // The widths are 100 in layers 2 and 3, 80 in layer 4 and 60 in layer 5. A layer has bed only
  // where it is wider than the one beneath it, or where it is the lowest.
  s.widths([](int K, int) { return K < 4 ? 100.0 : 160.0 - 20 * K; });  // no bed in layer 2
  simulate_food_web(s);
  // The second group stays in the arrays but is switched off and has default parameters, so each
  // test also covers a group that must take no part. This follows simulate_food_web, so that
  // nothing set there for the group remains.
  s.model.waterbodies(1).macrophytes(2).macrophyte_group_on = false;
  s.model.groups.macrophytes(2) = {};
  s.simulate(s.model.layout.generic_index(1), 100);
  s.weather({.air_temperature = 20, .dew_point = 15, .sun = 250, .heat_exchange = true});
  s.time_step(300);
  return s;
}

TEST(PlantStand, GrowingPlantsNarrowTheirCellsAndLeaveConcentrationsAlone) {
  const std::vector<std::pair<std::string, std::function<void(Scenario&)>>> variants{
      {"plain", [](Scenario&) {}},
      {"trapezoidal", [](Scenario& s) { s.model.waterbodies(1).trapezoidal_layers = true; }},
      {"smooth bed", [](Scenario& s) { s.manning_friction(0); }},
      {"measured extinction",
       [](Scenario& s) {
         s.model.waterbodies(1).light.extinction_input_on = true;
         s.model.waterbodies(1).files.light_extinction_file_name = "extinction.npt";
         s.files().write("extinction.npt", series_file({0.3}));
       }},
  };
  for (const auto& [name, change] : variants) {
    SCOPED_TRACE(name);
    Scenario s = planted_pool();
    s.model.groups.macrophytes(1).macrophyte_tissue_density = 1000;
    s.model.waterbodies(1).balance.mass_balance_on = true;
    change(s);
    Simulation run(s.finish(), s.directory());
    const Model& model = run.model();
    // The model is a reference to the running one, so the width at the start has to be kept before
    // the plants grow.
    const double open_width = model.geometry.geometry_width(5, 2);
    run_until(run, 4);

    const int tracer = model.layout.generic_index(1);
    for_each_wet_cell(model, [&](int K, int I) {
      // Growth takes volume from the cells while the tracer stays at 100, so whatever volume the
      // plants displace must carry its tracer along.
      EXPECT_NEAR(model.constituents.start_concentration(K, I, tracer), 100, 1e-9);
    });
    // The balance's mass must also match the volume that is left. A uniform concentration alone
    // would not show water and tracer going astray together.
    EXPECT_NEAR(model.branches(1).masses.CMBRT(tracer) / (100 * stored_volume(model)), 1, 1e-10);

    const double stand = model.macrophytes.macrophyte_concentration(5, 2, 1);
    EXPECT_GT(stand, 10);
    EXPECT_LT(model.geometry.geometry_width(5, 2), open_width);
    // The plants take the fraction stand / density of the cell, so a stand of 10 would leave 60 x
    // 0.99 = 59.4 m.
    EXPECT_NEAR(model.geometry.geometry_width(5, 2), 60 * (1 - stand / 1000), 1e-3);
  }
}

// A measured extinction already holds whatever shades the water, the plants with it: every cell
// has the file's value, at each step and whether it is stepwise or interpolated.
TEST(PlantStand, AMeasuredExtinctionIsTheExtinctionOfEveryCell) {
  for (const bool interpolated : {false, true}) {
    SCOPED_TRACE(interpolated ? "interpolated" : "stepwise");
    Scenario s = planted_pool();
    s.model.groups.macrophytes(1).macrophyte_tissue_density = 1000;
    // With an extinction of their own, the plants would show in EXT if it were added to the
    // measured value.
    s.model.groups.macrophytes(1).macrophyte_light_extinction = 0.5;
    LightParameters& light = s.model.waterbodies(1).light;
    light.extinction_input_on = true;
    light.interpolate_extinction_on = interpolated;
    s.model.waterbodies(1).files.light_extinction_file_name = "extinction.npt";
    // The two readings of the series differ: on day 2.5 the stepwise value is 0.9 and the
    // interpolated one 0.75.
    s.files().write("extinction.npt", series_file({Series{{0, 0.3}, {2, 0.9}, {3, 0.6}}}));
    Simulation run(s.finish(), s.directory());
    const Model& model = run.model();

    bool shaded = false;
    // HasFailure ends the loop after the first step that fails, which keeps the report short.
    while (model.time.JDAY < 3.5 && !HasFailure()) {
      run.step();
      const double measured = model.waterbodies(1).light.water_extinction;
      for_each_wet_cell(model, [&](int K, int I) {
        EXPECT_EQ(model.heat.EXT(K, I), measured)
            << "day " << model.time.JDAY << ", cell " << K << ' ' << I;
        shaded = shaded || model.macrophytes.macrophyte_concentration(K, I, 1) > 0;
      });
    }
    // The check would prove nothing about plants if no cell had held any.
    EXPECT_TRUE(shaded);
  }
}

// Stems with a frontal area a per volume of water add Cd a U^2 / 2g to the friction slope.
TEST(PlantStand, ItsDragGoesByStemsPerVolumeHoweverThickTheSurfaceCell) {
  constexpr double n = 0.03;
  constexpr double radius = 8;  // so that R^(4/3) is 16
  for (const double level : {4.0, 3.3}) {
    Scenario s = planted_pool();
    // Here every layer is wider than the next, from 120 down to 60, so the plants find bed in
    // layer 2 as well.
    s.widths([](int K, int) { return 160.0 - 20 * K; });
    s.levels([level](int) { return level; });
    s.model.groups.macrophytes(1).macrophyte_drag_coefficient = 2;
    s.model.groups.macrophytes(1).macrophyte_tissue_density = 100;
    Simulation run(s.finish(), s.directory());
    const Model& model = run.model();
    const int KT = model.waterbodies(1).waterbody_surface_layer;
    // At a level of 3.3 the surface cell reaches up into the layer above KT, which makes it
    // thicker than its layer; at 4.0 it does not.
    ASSERT_EQ(KT - model.surface.KTI(3), level < 3.5 ? 1 : 0);

    for (const int K : model.grid.wet_layers(KT, 3)) {
      const double stand = model.macrophytes.macrophyte_concentration(K, 3, 1);
      ASSERT_GT(stand, 0) << level << ' ' << K;
      // Dividing by 1 - stand / 100 turns the area per volume of the cell into the area per volume
      // of the water that the plants leave.
      const double frontal_area = stand * 0.25 / 50 / (1 - stand / 100);
      const double n_eff = macrophyte_manning(model, radius, n, KT, K, 3);
      // Manning's friction slope is n^2 U^2 / R^(4/3), so the added n^2 over 16 must equal Cd a /
      // 2g; U^2 cancels.
      EXPECT_NEAR((n_eff * n_eff - n * n) / 16, 2 * frontal_area / (2 * 9.81), 1e-12)
          << level << ' ' << K;
    }
  }
}

TEST(PlantStand, AStandDenserThanItsOwnTissueLeavesSomeWaterAndOneWarningInTheWholeRun) {
  Scenario s = planted_pool();
  s.model.groups.macrophytes(1).macrophyte_tissue_density = 9;
  Simulation run(s.finish(), s.directory());
  run_steps(run, 5);

  // The width stops at a hundredth of the cell's 60 m, so that some water remains.
  EXPECT_DOUBLE_EQ(run.model().geometry.geometry_width(5, 2), 0.6);
  const auto filled = testing::Contains(testing::StartsWith("Macrophytes fill layer"));
  // Contains alone asks for at least one match. Times(1) also rules out a second warning from the
  // later steps.
  EXPECT_THAT(run.model().warnings.pending(), filled.Times(1));

  // One in the whole run: a run that goes on from a restart file does not give it again.
  run.write_restart("rso.opt");
  Model restarting = s.finish();
  restarting.options.restart_input_on = true;
  restarting.files.restart_file_name = "rso.opt";
  Simulation continued(std::move(restarting), s.directory());
  run_steps(continued, 5);
  // The stand still fills the layer after the restart, so the missing warning is not due to
  // thinner plants.
  EXPECT_DOUBLE_EQ(continued.model().geometry.geometry_width(5, 2), 0.6);
  EXPECT_THAT(continued.model().warnings.pending(), testing::Not(filled));
}

}  // namespace
}  // namespace pelmaridon
