// An arm meets a lake, and a gate moves water from them to a store and back. Nothing else enters or
// leaves, so the three together keep their water, heat and tracer while the two fall by 3 m and
// rise again.

#include <algorithm>
#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "fixtures/scenario.hpp"
#include "fixtures/whole_run.hpp"

namespace pelmaridon {
namespace {

constexpr double level = 9.5;           ///< [m]
constexpr double gate_flow = 20;        ///< [m3/s]
constexpr double step = 30;             ///< [s]
constexpr double even_temperature = 4;  ///< at which rounding stirs nothing [deg C]

/// How the arm meets the lake.
enum class Join { by_downstream_end, by_upstream_end, in_line };

/// The layers of the arm. The lake has twelve of 1 m, over a bed at 0 m.
struct Stack {
  const char* name;
  double height;  ///< [m]
  int layers;
  double bottom;  ///< [m]
  bool same_waterbody = false;
};

constexpr Stack one_waterbody{"one waterbody", 1, 12, 0, true};
constexpr Stack alike{"alike", 1, 12, 0};
constexpr Stack finer{"finer and shallower", 0.6, 16, 2.2};
constexpr Stack coarser{"coarser and deeper", 1.7, 9, -3.1};

/// A branch that is solved first shows the other its new level.
enum class Order { arm_first, lake_first };

/// The gate draws from the one that is solved first, so that the two orders also reverse the flow
/// through the junction.
struct System {
  System(Join join, Stack stack, Order order)
      : arm(order == Order::arm_first ? 1 : 2),
        lake(3 - arm),
        scenario(basins(stack, order), {.generic = 1}),
        tracer(scenario.model.layout.generic_index(1)),
        head(scenario.first_segment(lake) + (join == Join::in_line ? 0 : 1)) {
    Scenario& s = scenario;
    s.chezy_friction(60);
    s.time_step(step);
    s.simulate(tracer, 1);
    if (join == Join::in_line) s.join_in_line(arm, lake);
    if (join == Join::by_downstream_end) s.discharge_into(arm, head);
    if (join == Join::by_upstream_end) s.model.branches(arm).upstream.head_segment = head;

    const double Q = gate_flow;
    Gate& gate = s.gate(s.last_segment(1) - 1, s.first_segment(3),
                        {{1, 0}, {1.05, Q}, {1.55, Q}, {1.65, -Q}, {2.15, -Q}, {2.2, 0}});
    gate.gate_control = GateControl::flow;
    gate.gate_interpolate = true;
    gate.gate_sill_elevation = 5;
  }

  static std::vector<Basin> basins(Stack stack, Order order) {
    const Basin lake{.segments = 6, .length = 400, .layers = 12, .level = level};
    const Basin arm{.segments = 4,
                    .length = 300,
                    .width = 60,
                    .layers = stack.layers,
                    .layer_height = stack.height,
                    .level = level,
                    .bottom = stack.bottom,
                    .same_waterbody = stack.same_waterbody};
    const Basin store{.segments = 1, .length = 1000, .layers = 12, .layer_height = 2, .level = 9};
    return order == Order::arm_first ? std::vector{arm, lake, store}
                                     : std::vector{lake, arm, store};
  }

  /// Raises the lake's bed to 6 m down to the head segment, which then falls dry on the way.
  void add_shoal() {
    scenario.model.branches(lake).branch_minimum_layers = 2;
    for (const int I : Range{scenario.first_segment(lake), head}) {
      for (const int K : Range{8, 13}) scenario.model.geometry.geometry_width(K, I) = 0;
    }
  }

  /// Warm over cold, differently in each waterbody, and most of the tracer in the first.
  void stratify() {
    scenario.stratify(1, {20, 19, 17, 15, 13, 11, 10, 9, 8});
    for (const int JW : Range{2, scenario.model.waterbodies.size()}) {
      scenario.stratify(JW, {18, 17, 16, 14, 12, 10, 9});
    }
    scenario.model.waterbodies(1).initial.initial_constituent_concentration(tracer).value = 10;
  }

  int arm;
  int lake;
  Scenario scenario;
  int tracer;
  int head;
};

struct Contents {
  double volume = 0;  ///< [m3]
  double heat = 0;    ///< [deg C m3]
  double tracer = 0;  ///< [g]
};

/// With what has left the arm's side of an internal head and reaches the lake in the next step.
Contents contents(const Model& model, const System& system) {
  const ConstituentField& concentration = model.constituents.start_concentration;
  Contents all{stored_volume(model), stored_heat(model), volume_integral(model, [&](int K, int I) {
                 return concentration(K, I, system.tracer);
               })};
  if (model.branches(system.lake).branch_upstream_joined_in_line) return all;

  const Branch& arm = model.branches(system.arm);
  const BranchEnd& end = arm.upstream.internal_head ? arm.upstream : arm.downstream;
  const double outward = arm.upstream.internal_head ? -1 : 1;
  for (const int K : one_to(model.dimensions.layer_count)) {
    all.volume += outward * end.layer_volume(K);
    all.heat += outward * end.layer_energy(K);
    all.tracer += outward * end.layer_mass(K, system.tracer);
  }
  return all;
}

/// It changes only by what segments take when they fall dry and bring when they return.
double initial_heat(const Model& model) {
  double sum = 0;
  for (const Branch& branch : model.branches) sum += branch.energies.branch_initial_energy;
  return sum;
}

/// The worst of all steps of a run.
struct Outcome {
  Contents start;
  Contents drift;         ///< as shares of `start`
  double unevenness = 0;  ///< of the temperature and the tracer, if they began even [-]
  std::set<int> first_lake_segments;
};

void raise_to(double& worst, double ratio) { worst = std::max(worst, std::abs(ratio - 1)); }

Outcome draw_down_and_refill(const System& system) {
  Simulation run(system.scenario.finish(), system.scenario.directory());
  const Model& model = run.model();
  const double first_initial_heat = initial_heat(model);
  Outcome outcome;
  outcome.start = contents(model, system);
  std::set<int> arm_surface_layers;

  while (model.time.JDAY < 2.25) {
    run.step();
    const Contents now = contents(model, system);
    // Segments come and go only in even water, whose heat tells its volume and its tracer.
    const double heat_brought = initial_heat(model) - first_initial_heat;
    const double brought = heat_brought / even_temperature;
    raise_to(outcome.drift.volume, (now.volume - brought) / outcome.start.volume);
    raise_to(outcome.drift.heat, (now.heat - heat_brought) / outcome.start.heat);
    raise_to(outcome.drift.tracer, (now.tracer - brought) / outcome.start.tracer);
    for_each_wet_cell(model, [&](int K, int I) {
      raise_to(outcome.unevenness, model.heat.T2(K, I) / even_temperature);
      raise_to(outcome.unevenness, model.constituents.start_concentration(K, I, system.tracer));
    });
    outcome.first_lake_segments.insert(model.branches(system.lake).CUS);
    arm_surface_layers.insert(cursors_of_branch(model, system.arm).KT);
  }

  EXPECT_GE(arm_surface_layers.size(), 2U);
  EXPECT_EQ(model.branches(system.lake).CUS, system.scenario.first_segment(system.lake));
  return outcome;
}

testing::Message describe(Stack stack, Order order) {
  return testing::Message() << stack.name
                            << (order == Order::arm_first ? ", arm first" : ", lake first");
}

void expect_drift_under(const Outcome& outcome, const Contents& limit) {
  EXPECT_LT(outcome.drift.volume, limit.volume);
  EXPECT_LT(outcome.drift.heat, limit.heat);
  EXPECT_LT(outcome.drift.tracer, limit.tracer);
}

constexpr double rounding = 1e-11;

/// Unlike layers pass each other means of stratified water. The model's documents promise this.
constexpr double loss_by_means = 0.01;

class SideJunction : public testing::TestWithParam<Join> {};
INSTANTIATE_TEST_SUITE_P(JunctionConservation, SideJunction,
                         testing::Values(Join::by_downstream_end, Join::by_upstream_end),
                         [](const auto& row) {
                           return row.param == Join::by_upstream_end ? "Upstream" : "Downstream";
                         });

TEST_P(SideJunction, EvenWaterStaysEvenAndCompleteWhileTheHeadSegmentDriesAndReturns) {
  const auto check = [](Stack stack, Order order) {
    SCOPED_TRACE(describe(stack, order));
    System system(GetParam(), stack, order);
    system.add_shoal();
    const Outcome outcome = draw_down_and_refill(system);
    EXPECT_TRUE(outcome.first_lake_segments.contains(system.head + 1));
    expect_drift_under(outcome, {rounding, rounding, rounding});
    EXPECT_LT(outcome.unevenness, rounding);
  };
  check(one_waterbody, Order::lake_first);
  for (const Stack stack : {alike, finer, coarser}) {
    check(stack, Order::arm_first);
    check(stack, Order::lake_first);
  }
}

// Between waterbodies the flow of a layer carries the cells that face it as they are a step later.
// That costs at most one step's flow times the range of the tracer, 5e-4 of all there is.
TEST_P(SideJunction, StratifiedWaterKeepsItsVolumeAndNearlyItsHeatAndTracer) {
  const auto check = [](Stack stack, Order order, double share_lost) {
    SCOPED_TRACE(describe(stack, order));
    System system(GetParam(), stack, order);
    system.stratify();
    expect_drift_under(draw_down_and_refill(system), {rounding, share_lost, share_lost});
  };
  check(one_waterbody, Order::lake_first, rounding);
  check(alike, Order::arm_first, 5e-4);
  check(finer, Order::lake_first, loss_by_means);
  check(coarser, Order::arm_first, loss_by_means);
}

// The lake's surface takes its inflow from velocities or face areas that are a step old.
void expect_volume_within_the_lag(const Outcome& outcome) {
  EXPECT_LT(outcome.drift.volume * outcome.start.volume, 2 * gate_flow * step);
}

TEST(JunctionConservation, InLineALakeThatIsSolvedAfterItsArmGetsItsHeatAndTracer) {
  for (const Stack stack : {alike, finer, coarser}) {
    SCOPED_TRACE(stack.name);
    System system(Join::in_line, stack, Order::arm_first);
    const Outcome even = draw_down_and_refill(system);
    expect_volume_within_the_lag(even);
    EXPECT_LT(even.drift.heat, 1e-9);
    EXPECT_LT(even.drift.tracer, 1e-9);

    system.stratify();
    const Outcome stratified = draw_down_and_refill(system);
    expect_volume_within_the_lag(stratified);
    EXPECT_LT(stratified.drift.heat, loss_by_means);
    EXPECT_LT(stratified.drift.tracer, loss_by_means);
  }
}

TEST(JunctionConservation, InLineALakeThatIsSolvedFirstStaysEvenWhileItsEndDriesAndReturns) {
  for (const Stack stack : {one_waterbody, alike, finer, coarser}) {
    SCOPED_TRACE(stack.name);
    System system(Join::in_line, stack, Order::lake_first);
    system.add_shoal();
    const Outcome outcome = draw_down_and_refill(system);
    EXPECT_TRUE(outcome.first_lake_segments.contains(system.head + 1));
    expect_volume_within_the_lag(outcome);
    EXPECT_LT(outcome.unevenness, rounding);
  }
}

}  // namespace
}  // namespace pelmaridon
