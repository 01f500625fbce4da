// A valley is drawn down until its upper segments and its junctions fall dry, and is filled again.
// Water that is the same everywhere stays so, every budget closes, and the grid comes back as it
// was.

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures/error_message.hpp"
#include "fixtures/restart_records.hpp"
#include "fixtures/scenario.hpp"
#include "fixtures/whole_run.hpp"
#include "model/cell_geometry.hpp"
#include "output/balances.hpp"

namespace pelmaridon {
namespace {

/// The main branch has the segments 2 to 9, and a side branch 12 to 15. Layer K lies between the
/// elevations 12 - K and 11 - K. Segment 4 is a hole behind a sill.
constexpr std::array beds{0, 0, 5, 6, 9, 7, 9, 10, 11, 11, 0, 0, 6, 8, 10, 11};
constexpr std::array deep_beds{0, 0, 8, 8, 10, 8, 9, 10, 11, 11, 0, 0, 8, 9, 10, 11};
constexpr int junction = 3;
constexpr double high_water = 9.3;
constexpr double low_water = 3.3;
constexpr double gentle_slope = 1e-5;
constexpr double tracer_level = 100;

enum class Forcing { dam, upstream_head, downstream_head };
enum class SideBranch { none, enters, leaves };

struct Valley {
  std::string name;
  Forcing forcing = Forcing::dam;
  SideBranch side_branch = SideBranch::none;
  bool own_waterbody = false;  ///< of the side branch
  double slope = 0;
  double side_slope = 0;
  int minimum_layers = 1;
  bool plants = false;

  /// A river that may keep a single layer never falls dry: it borrows layers from under its bed.
  bool borrows(double branch_slope) const { return branch_slope != 0 && minimum_layers == 1; }

  friend std::ostream& operator<<(std::ostream& out, const Valley& valley) {
    return out << valley.name;
  }
};

std::vector<Basin> basins_of(const Valley& valley) {
  std::vector<Basin> basins{
      {.segments = 8, .length = 300, .level = high_water, .slope = valley.slope}};
  if (valley.side_branch == SideBranch::none) return basins;
  basins.push_back({.segments = 4,
                    .length = 200,
                    .level = high_water,
                    .slope = valley.side_slope,
                    .same_waterbody = !valley.own_waterbody});
  return basins;
}

void add_forcing(Scenario& s, const Valley& valley, const Concentrations& load) {
  // Down and up twice, so that whatever the first round has left behind is met again.
  const Series level{
      {1, high_water}, {1.5, low_water}, {2, high_water}, {2.5, low_water}, {3, high_water}};
  s.model.branches(1).inputs.interpolate_head_boundary_on = true;
  if (valley.forcing == Forcing::upstream_head) {
    s.upstream_head(1, level, 4, load);
    s.outflow(1, 2, 1);
  } else if (valley.forcing == Forcing::downstream_head) {
    s.inflow(1, 2, 4, load);
    s.downstream_head(1, level, 4, load);
  } else {
    // Over the gate's sill, the level settles where the outflow matches the inflow.
    s.inflow(1, Series{{1, 2}, {1.5, 30}, {2, 2}, {2.5, 30}}, 4, load);
    Gate& gate = s.gate(s.last_segment(), 0, Series{{1, 1}, {1.5, 0}, {2, 1}, {2.5, 0}});
    gate.lateral = false;
    gate.gate_sill_elevation = 2.95;
    gate.free_orifice = {20, 0.5, 1};
    gate.free_weir = {20, 1.5};
  }
  if (valley.side_branch == SideBranch::enters) {
    s.inflow(2, 1, 4, load);
    s.discharge_into(2, junction);
  } else if (valley.side_branch == SideBranch::leaves) {
    s.model.branches(2).upstream.head_segment = junction;
    s.outflow(2, 1, 1);
  }
}

Scenario make_scenario(const Valley& valley) {
  Scenario s(basins_of(valley), {.generic = 1, .macrophytes = 2});
  s.widths([&](int K, int I) {
    const bool main_branch = I <= s.last_segment(1);
    const bool deep = valley.borrows(main_branch ? valley.slope : valley.side_slope);
    return K > (deep ? deep_beds : beds).at(I) ? 0.0 : (main_branch ? 60.0 : 30.0) + I - 2.0 * K;
  });
  s.manning_friction(0.03);
  s.time_step(30);
  const int tracer = s.model.layout.generic_index(1);
  s.simulate(tracer, tracer_level);
  add_forcing(s, valley, {{tracer, tracer_level}});

  // The stems take up a twentieth of the water; their drag is kept within what the step can bear.
  s.model.groups.macrophytes(1).macrophyte_tissue_density = 1000;
  s.model.groups.macrophytes(1).macrophyte_drag_coefficient = 0.002;
  for (Branch& branch : s.model.branches) branch.branch_minimum_layers = valley.minimum_layers;
  for (Waterbody& waterbody : s.model.waterbodies) {
    waterbody.horizontal_eddy_viscosity = waterbody.horizontal_eddy_diffusivity = 1;
    waterbody.turbulence.eddy_viscosity_formula = EddyViscosityFormula::tke;
    waterbody.balance = {
        .volume_balance_on = true, .energy_balance_on = true, .mass_balance_on = true};
    waterbody.macrophytes(1) = {.macrophyte_group_on = valley.plants,
                                .macrophyte_initial_concentration = 50};
  }
  return s;
}

/// What has left one branch through a head and has neither reached the other nor is on its way
/// [m3].
double volume_lost_at_junctions(const Model& model) {
  double sum = 0;
  for (const Branch& branch : model.branches) {
    sum +=
        branch.volumes.branch_upstream_head_volume + branch.volumes.branch_downstream_head_volume;
    for (const double volume : branch.downstream.layer_volume) sum += volume;
    for (const double volume : branch.upstream.layer_volume) sum -= volume;
  }
  return sum;
}

void expect_closed_budgets(const Model& model, const Valley& valley) {
  const int tracer = model.layout.generic_index(1);
  // A borrowed layer is a micrometre wide, and its water comes and goes unbooked.
  const double tolerance = valley.slope != 0 || valley.side_slope != 0 ? 1e-7 : 1e-11;
  for (const Branch& branch : model.branches) {
    EXPECT_NEAR(branch.volumes.VOLSBR, branch.volumes.VOLTBR, 1e-5);
    EXPECT_NEAR(branch.energies.ESBR / branch.energies.ETBR, 1, tolerance);
    EXPECT_NEAR(branch.masses.CMBRS(tracer) / branch.masses.CMBRT(tracer), 1, tolerance);
    if (!valley.plants) continue;
    EXPECT_NEAR(branch.masses.MACMBRS(1) / branch.masses.MACMBRT(1), 1, 1e-9);
  }
  if (valley.side_branch != SideBranch::none) {
    EXPECT_NEAR(volume_lost_at_junctions(model), 0, 1e-5);
  }
}

void expect_uniform_water(const Model& model) {
  const ConstPlane tracer =
      model.constituents.constituent_concentration.slice(model.layout.generic_index(1));
  EXPECT_LT(largest_departure(model, tracer, tracer_level), 1e-8);
  EXPECT_LT(largest_departure(model, model.heat.T2, 4), 1e-8);
}

/// Every open face under the surface has its whole area and its dispersion; every closed one rests.
void expect_sound_faces(const Model& model, const LoopCursors& at) {
  for (const int I : at.transport_faces()) {
    const int lowest = model.grid.right_face_bottom_layer(I);
    EXPECT_GE(lowest, at.KT) << "face " << I;
    for (const int K : Range{at.KT + 1, model.dimensions.layer_count - 1}) {
      EXPECT_NEAR(model.surface.BHR2(K, I), model.geometry.right_face_layer_area(K, I), 1e-12);
      EXPECT_TRUE(K <= lowest || model.hydro.U(K, I) == 0) << "layer " << K << ", face " << I;
    }
    if (!at.interior_faces().contains(I)) continue;
    for (const int K : Range{at.KT, lowest}) {
      EXPECT_EQ(model.turbulence.horizontal_dispersion(K, I), 1) << "layer " << K << ", face " << I;
    }
  }
}

class DryingAndWetting : public testing::TestWithParam<Valley> {};

TEST_P(DryingAndWetting, ATracerOf100Stays100AndEveryBudgetCloses) {
  const Valley& valley = GetParam();
  const Scenario s = make_scenario(valley);
  Simulation run(s.finish(), s.directory());
  Model& model = run.model();
  const Grid first_grid = model.grid;
  const Branch& main_branch = model.branches(1);
  const int& KT = model.waterbodies(1).waterbody_surface_layer;

  int furthest_CUS = 0;
  int lowest_KT = 0;
  while (model.time.JDAY < 3 && !HasFailure()) {
    run.step();
    SCOPED_TRACE("step " + std::to_string(model.time.NIT));
    update_balance_totals(model);
    expect_uniform_water(model);
    expect_closed_budgets(model, valley);
    for (const LoopCursors at : each_branch(model)) expect_sound_faces(model, at);
    furthest_CUS = std::max(furthest_CUS, main_branch.CUS);
    lowest_KT = std::max(lowest_KT, KT);
  }

  EXPECT_EQ(lowest_KT, 9);
  EXPECT_EQ(furthest_CUS, valley.borrows(valley.slope) ? 2 : 5 + valley.minimum_layers);
  for (const Branch& branch : model.branches) {
    EXPECT_EQ(branch.CUS, branch.branch_upstream_segment);
    EXPECT_EQ(branch.upstream.current_head_segment, branch.upstream.head_segment);
    EXPECT_EQ(branch.downstream.current_head_segment, branch.downstream.head_segment);
  }
  EXPECT_EQ(model.grid.segment_bottom_layer, first_grid.segment_bottom_layer);
}

using enum Forcing;
using enum SideBranch;

INSTANTIATE_TEST_SUITE_P(
    Valleys, DryingAndWetting,
    testing::Values(
        Valley{.name = "BehindADam"},
        Valley{.name = "UnderAnUpstreamHead", .forcing = upstream_head},
        Valley{.name = "UnderADownstreamHead", .forcing = downstream_head, .minimum_layers = 2},
        Valley{.name = "RiverThatBorrowsLayers", .forcing = downstream_head, .slope = gentle_slope},
        Valley{.name = "RiverThatFallsDry", .slope = gentle_slope, .minimum_layers = 2},
        Valley{.name = "RiverUnderAnUpstreamHead",
               .forcing = upstream_head,
               .slope = gentle_slope,
               .minimum_layers = 2},
        Valley{.name = "PlantedWithASideBranch", .side_branch = enters, .plants = true},
        Valley{.name = "WithABranchThatLeaves", .side_branch = leaves},
        Valley{.name = "WithASideRiver", .side_branch = enters, .side_slope = gentle_slope},
        Valley{.name = "WithASideWaterbody", .side_branch = enters, .own_waterbody = true}),
    testing::PrintToStringParamName());

/// The state of a restart file but for the processor times.
std::string restart_state(const ScratchDirectory& files) {
  std::vector<std::string> records = split_records(files.read("rso.opt"));
  records.at(0).replace(records[0].size() - 16, 16, 16, '\0');
  return join_records(records);
}

/// A step that adds or removes a layer leaves surface cells whose areas the level gives again only
/// to within their last bits, and the next step starts from them. With the kinetics updated every
/// third step, the plants too leave the cells as they are in the steps between. A river that falls
/// dry takes a segment back only once the water covers its bed, so its first active segment comes
/// from the file. Under an upstream head the records of the head's profiles keep the length that
/// the grid gave them at the start, though the head then stands deeper. Where the side branch is a
/// waterbody of its own, its end at the junction, which a moved head gives real widths again,
/// keeps the surface cell of the file too; and a segment of it that falls dry after the restart
/// keeps, above the surface, the depths of layers that the unbroken run set at higher water, which
/// the file holds.
class RestartAtALayerChange : public testing::TestWithParam<Valley> {};

TEST_P(RestartAtALayerChange, GoesOnAsTheUnbrokenRun) {
  constexpr int steps_after = 40;
  Scenario s = make_scenario(GetParam());
  s.model.time.kinetics_update_interval = 3;
  Simulation unbroken(s.finish(), s.directory());
  const Model& model = unbroken.model();
  std::map<int, std::string> at_change;  ///< by the step
  std::map<int, std::string> later;
  while (model.time.JDAY < 3) {
    unbroken.step();
    const int NIT = model.time.NIT;
    const auto changed = [](const Waterbody& each) { return each.waterbody_layer_changed; };
    if (std::ranges::any_of(model.waterbodies, changed) || at_change.contains(NIT - steps_after)) {
      unbroken.write_restart("rso.opt");
      (at_change.contains(NIT - steps_after) ? later : at_change)[NIT] = restart_state(s.files());
    }
  }
  ASSERT_GT(at_change.size(), 10U);

  for (const auto& [NIT, state] : at_change) {
    if (!later.contains(NIT + steps_after)) continue;
    SCOPED_TRACE("step " + std::to_string(NIT));
    s.files().write("rso.opt", state);
    Model restarting = s.finish();
    restarting.options.restart_input_on = true;
    restarting.files.restart_file_name = "rso.opt";
    Simulation continued(std::move(restarting), s.directory());
    run_steps(continued, steps_after);
    continued.write_restart("rso.opt");
    EXPECT_TRUE(restart_state(s.files()) == later.at(NIT + steps_after));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Valleys, RestartAtALayerChange,
    testing::Values(
        Valley{.name = "BehindADam"},
        Valley{.name = "UnderADownstreamHead", .forcing = downstream_head, .minimum_layers = 2},
        Valley{.name = "RiverThatBorrowsLayers", .forcing = downstream_head, .slope = gentle_slope},
        Valley{.name = "RiverThatFallsDry", .slope = gentle_slope, .minimum_layers = 2},
        Valley{.name = "UnderAnUpstreamHead", .forcing = upstream_head},
        Valley{.name = "RiverUnderAnUpstreamHead",
               .forcing = upstream_head,
               .slope = gentle_slope,
               .minimum_layers = 2},
        Valley{.name = "PlantedWithASideBranch", .side_branch = enters, .plants = true},
        Valley{.name = "WithABranchThatLeaves", .side_branch = leaves},
        Valley{.name = "WithASideRiver", .side_branch = enters, .side_slope = gentle_slope},
        Valley{.name = "WithASideWaterbody", .side_branch = enters, .own_waterbody = true}),
    testing::PrintToStringParamName());

/// A file of an older version holds neither the surface cells that a change of the layers left nor
/// the first active segments. Of the surface cells it has only their widths, which every step that
/// leaves the layers as they were leaves as the level gives them, and a step that adds a layer may
/// leave otherwise. The run that goes on from it says so of no file of a step without a change, and
/// of every file of a step that added a layer whose cells, left out, would have given another
/// state. (A step that removes a layer leaves widths that the level gives again.)
TEST_P(RestartAtALayerChange, AnOlderFileIsToldOfWheneverItsCellsWouldHaveMattered) {
  constexpr int steps_after = 20;
  Scenario s = make_scenario(GetParam());
  Simulation unbroken(s.finish(), s.directory());
  const Model& model = unbroken.model();
  const auto surface_layers = [&model] {
    std::vector<int> layers;
    for (const Waterbody& waterbody : model.waterbodies) {
      layers.push_back(waterbody.waterbody_surface_layer);
    }
    return layers;
  };
  const auto without = [](const std::string& file, std::initializer_list<std::string_view> tags) {
    std::vector<std::string> records = split_records(file);
    std::erase_if(records, [&](const std::string& record) {
      return std::ranges::any_of(tags,
                                 [&](std::string_view tag) { return record.starts_with(tag); });
    });
    return join_records(records);
  };
  // Whether the run says so at start, and the state that it comes to.
  const auto go_on = [&s](const std::string& file, int steps) {
    s.files().write("rso.opt", file);
    Model restarting = s.finish();
    restarting.options.restart_input_on = true;
    restarting.files.restart_file_name = "rso.opt";
    Simulation continued(std::move(restarting), s.directory());
    const bool told = std::ranges::any_of(continued.model().warnings.at_start(), [](auto& line) {
      return line.find("other widths than their level does") != std::string::npos;
    });
    run_steps(continued, steps);
    continued.write_restart("rso.opt");
    return std::pair(told, restart_state(s.files()));
  };

  int mattered = 0;
  int unchanged = 0;
  bool last_changed = false;
  while (model.time.JDAY < 3) {
    const std::vector<int> before = surface_layers();
    unbroken.step();
    const std::vector<int> after = surface_layers();
    const bool changed = before != after;
    bool adds = false;
    for (std::size_t n = 0; n < after.size(); ++n) adds = adds || after[n] < before[n];
    // The steps that add a layer, those after any change, and every hundredth.
    const bool after_a_change = std::exchange(last_changed, changed);
    if (!adds && (changed || (!after_a_change && model.time.NIT % 100 != 0))) continue;
    unbroken.write_restart("rso.opt");
    const std::string written = s.files().read("rso.opt");
    SCOPED_TRACE("step " + std::to_string(model.time.NIT));
    const bool told = go_on(without(written, {"PELMARIDON CELLS", "PELMARIDON FIRST"}), 0).first;
    if (!changed) {
      ++unchanged;
      EXPECT_FALSE(told);
      continue;
    }
    const std::string with_cells = go_on(written, steps_after).second;
    const std::string without_cells =
        go_on(without(written, {"PELMARIDON CELLS"}), steps_after).second;
    if (with_cells == without_cells) continue;
    ++mattered;
    EXPECT_TRUE(told);
  }
  EXPECT_GT(mattered, 2);
  EXPECT_GT(unchanged, 10);
}

// Between sloping sides the level is corrected only to second order in its change, so the volume is
// not exact. A borrowed layer that held water, or a bed planted twice, would be off by far more.
TEST(SlopingSides, APlantedRiverThatBorrowsLayersKeepsItsBudgets) {
  Scenario s = make_scenario({.slope = gentle_slope, .plants = true});
  s.model.waterbodies(1).trapezoidal_layers = true;
  Simulation run(s.finish(), s.directory());
  Model& model = run.model();
  const Branch& branch = model.branches(1);
  const double first_volume = stored_volume(model);
  for (const double day : {1.5, 2.0}) {
    run_until(run, day);
    update_balance_totals(model);
    EXPECT_EQ(lowered_bottom_height(model, 2) > 0, day == 1.5);
    EXPECT_NEAR(branch.volumes.VOLSBR, branch.volumes.VOLTBR, 1e-3 * first_volume);
    EXPECT_NEAR(branch.energies.ESBR / branch.energies.ETBR, 1, 1e-7);
    EXPECT_NEAR(branch.masses.MACMBRS(1) / branch.masses.MACMBRT(1), 1, 1e-9);
  }
}

// Drawn down to 2.5 m, the surface reaches the bed of segment 3, at 3.018 m, while segment 2
// upstream still holds water. A river that keeps a single layer cannot lose segment 3 alone, and
// its borrowed layer holds next to nothing, so the run ends there. With two layers the segments
// down to the sill fall dry in turn, and the river reaches the low water.
TEST(SlopingSides, OnlyARiverThatMayFallDryIsDrawnDownPastAHighBedInItsMiddle) {
  for (const int minimum_layers : {1, 2}) {
    SCOPED_TRACE(minimum_layers);
    Scenario s = make_scenario(
        {.forcing = downstream_head, .slope = gentle_slope, .minimum_layers = minimum_layers});
    s.model.waterbodies(1).trapezoidal_layers = true;
    s.downstream_head(1, Series{{1, high_water}, {1.5, 2.5}, {3, 2.5}});
    Simulation run(s.finish(), s.directory());
    const Model& model = run.model();
    const std::string error = error_message([&] { run_until(run, 2); });

    if (minimum_layers == 1) {
      EXPECT_THAT(error, testing::StartsWith("Unstable water surface elevation"));
      EXPECT_EQ(model.branches(1).CUS, 2);
      EXPECT_NEAR(model.surface.ELWS(3), model.grid.layer_top_elevation(9, 3), 1e-3);
      EXPECT_GT(model.surface.ELWS(2), model.grid.layer_top_elevation(9, 2));
    } else {
      EXPECT_EQ(error, "no error");
      EXPECT_GT(model.branches(1).CUS, 5);
      EXPECT_NEAR(model.surface.ELWS(9), 2.5, 0.01);
    }
  }
}

// A dry segment keeps the width, the faces and the depths of its layers of the day on which it fell
// dry until it takes water again, and a restart file holds them so: a restarted run must not derive
// them from the dry column.
TEST(DryAtARestart, TheRestartedRunKeepsWhatTheDrySegmentsHeld) {
  const Scenario s = make_scenario({.side_branch = enters});
  Simulation unbroken(s.finish(), s.directory());
  run_until(unbroken, 1.45);
  ASSERT_GT(unbroken.model().branches(1).CUS, 3);
  unbroken.write_restart("rso.opt");
  run_until(unbroken, 1.55);

  Model restarting = s.finish();
  restarting.options.restart_input_on = true;
  restarting.files.restart_file_name = "rso.opt";
  Simulation continued(std::move(restarting), s.directory());
  run_until(continued, 1.55);
  const Model& expected = unbroken.model();
  const Model& found = continued.model();
  ASSERT_GT(found.branches(1).CUS, 3);
  EXPECT_TRUE(found.geometry.surface_layer_width == expected.geometry.surface_layer_width);
  EXPECT_TRUE(found.geometry.right_face_layer_thickness ==
              expected.geometry.right_face_layer_thickness);
  EXPECT_TRUE(found.surface.Z == expected.surface.Z);
  // The spreadsheet places the rows of a dry segment by the depths of its layers.
  for (const int I : Range{1, found.branches(1).CUS - 1}) {
    SCOPED_TRACE("segment " + std::to_string(I));
    for (const int K : one_to(found.dimensions.layer_count)) {
      EXPECT_EQ(found.geometry.layer_middle_depth(K, I),
                expected.geometry.layer_middle_depth(K, I));
      EXPECT_EQ(found.geometry.layer_bottom_depth(K, I),
                expected.geometry.layer_bottom_depth(K, I));
    }
  }
}

// The level of the junction's own segment is no longer kept, so the head must come from another.
TEST(DryJunction, ABranchThatLeavesItIsFedFromTheStart) {
  Scenario s = make_scenario({.side_branch = leaves});
  s.levels([](int /*I*/) { return 4.5; });
  Simulation run(s.finish(), s.directory());
  run_steps(run, 30);

  const Model& model = run.model();
  ASSERT_GT(model.branches(1).CUS, junction);
  EXPECT_LT(model.surface.ELWS(9), 4.45);
  EXPECT_NEAR(model.surface.ELWS(15), model.surface.ELWS(6), 0.02);
  expect_uniform_water(model);
}

}  // namespace
}  // namespace pelmaridon
