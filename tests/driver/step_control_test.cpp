/*
 * Runs small water systems step by step and checks how a time step is chosen, cut, repeated or
 * given up. Most tests describe a Scenario, finish it into a Simulation, call step() and then read
 * the clock, where DLTAV shows the length taken and NV the repeats, together with the pending
 * warnings or the text of the error. Expected lengths are worked out by hand from tanks of round
 * volumes, times a fraction of 0.9. Rejected attempts are judged against a twin run that takes the
 * accepted length at once. The functions that limit or propose a step are also called directly on
 * a TimeControl.
 */
#include "driver/step_control.hpp"

#include <limits>
#include <string>

#include <gmock/gmock.h>

#include "fixtures/error_message.hpp"
#include "fixtures/scenario.hpp"
#include "fixtures/whole_run.hpp"

namespace pelmaridon {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

/// A planted, stratified lake with a side branch. It feeds a salt estuary through a pipe and over
/// a spillway, and its surface stands just over the top of a layer.
Scenario busy_system(EddyViscosityFormula formula, bool trapezoidal) {
  Scenario s({Basin{.segments = 6, .length = 300, .level = 8.02},
              Basin{.segments = 3, .length = 300, .same_waterbody = true},
              Basin{.segments = 4, .length = 300, .level = 6.5}},
             {.solids = 1, .macrophytes = 1});
  s.widths([](int K, int I) { return K > 9 + I % 3 ? 0.0 : 90.0 - 5.0 * K + I; });
  s.manning_friction(0.03);
  s.time_step(20);
  s.stratify(1, {20, 18, 14, 10, 8});
  s.stratify(2, {15, 14, 13});
  s.weather({.air_temperature = 15, .wind_speed = 6, .wind_direction = 1, .heat_exchange = true});

  const int salt = ConstituentLayout::dissolved_solids_index;
  const int silt = s.model.layout.suspended_solids_index(1);
  s.simulate({{salt, 1}, {silt, 10}});
  s.inflow(1, 6, 12, {{salt, 2}, {silt, 200}});
  s.inflow(2, 3, 17, {{salt, 1}});
  s.discharge_into(2, 4);
  s.outflow(1, 10, 4);
  s.downstream_head(3, Series{{1, 6.5}, {1.2, 7.2}}, Series{{1, 13}, {1.2, 10}},
                    {{salt, Series{{1, 2}, {1.2, 12}}}});
  // With interpolation the boundary moves between its records of day 1 and day 1.2, for example to
  // a head of 6.85 at day 1.1, so a repeated step of another length must work it out afresh.
  s.model.branches(3).inputs.interpolate_head_boundary_on = true;
  s.model.waterbodies(2).equation_of_state.dissolved = DissolvedMatter::salinity;

  Pipe& pipe = s.pipe(5, s.first_segment(3));
  pipe.pipe_upstream_invert = pipe.pipe_downstream_invert = 4;
  pipe.pipe_diameter = 1;
  pipe.pipe_length = 100;
  pipe.pipe_manning_n = 0.013;
  Spillway& spillway = s.spillway(6, s.first_segment(3) + 1);
  // The crest lies 0.52 m under the first basin's level of 8.02, so water spills from the first
  // step on. The pipe at elevation 4 is below the level on both of its sides.
  spillway.spillway_crest_elevation = 7.5;
  spillway.free = {10, 1.5};

  s.model.groups.macrophytes(1).macrophyte_drag_coefficient = 0.01;
  for (Waterbody& waterbody : s.model.waterbodies) {
    waterbody.trapezoidal_layers = trapezoidal;
    waterbody.turbulence.eddy_viscosity_formula = formula;
    waterbody.turbulence.roughness_height_factor = 24;
    waterbody.interfacial_friction_factor = 0.01;
    waterbody.evaporation_on = waterbody.inflow_density_placement_on = true;
    waterbody.macrophytes(1) = {.macrophyte_group_on = true, .macrophyte_initial_concentration = 9};
  }
  return s;
}

// Compares with exact equality, not within a tolerance: a repeated step has to give the same bits
// as one that was never rejected. The list mixes results with fields that a later step starts
// from, and each is a separate EXPECT, so one failure shows every member that differs.
void expect_same_state(const Model& a, const Model& b) {
// The member's text goes into the message, since a comparison inside EXPECT_TRUE would otherwise
// report no more than false. It also spares printing whole arrays.
#define EXPECT_SAME(member) EXPECT_TRUE(a.member == b.member) << #member
  EXPECT_SAME(time.elapsed_seconds);
  EXPECT_SAME(surface.Z);
  EXPECT_SAME(surface.ELWS);
  EXPECT_SAME(surface.KTI);
  EXPECT_SAME(surface.BHR2);
  EXPECT_SAME(geometry.cell_volume);
  EXPECT_SAME(grid.friction_coefficient);
  EXPECT_SAME(hydro.U);
  EXPECT_SAME(hydro.W);
  EXPECT_SAME(hydro.RHO);
  EXPECT_SAME(flow_check.QERR);
  EXPECT_SAME(turbulence.vertical_eddy_viscosity);
  EXPECT_SAME(turbulence.turbulence_state);
  EXPECT_SAME(heat.T2);
  EXPECT_SAME(constituents.solved_concentration);
  EXPECT_SAME(macrophytes.macrophyte_biomass);
  EXPECT_SAME(macrophytes.macrophyte_surface_cell_used);
  EXPECT_SAME(branches(1).masses.MACMBRT);
  EXPECT_SAME(branches(1).volumes.VOLEV);
  EXPECT_SAME(structures.pipes(1).solver.pipe_node_velocity);
  EXPECT_SAME(structures.pipes(1).flow);
#undef EXPECT_SAME
}

// Takes the same scenario through two runs. One is forced into a step of 600 s that must be
// rejected once; the other is given the length at which the first ended and must accept it without
// a repeat. Both then have to agree, at once and five steps later.
void expect_no_trace_of_rejection(const Scenario& s, int steps_before) {
  Simulation rejected(s.finish(), s.directory());
  Simulation direct(s.finish(), s.directory());
  run_steps(rejected, steps_before);
  run_steps(direct, steps_before);

  TimeControl& time = rejected.model().time;
  // Set after the common steps and just before the step itself, so that the overlong length is the
  // only difference between the runs.
  time.DLT = 600;
  rejected.step();
  ASSERT_EQ(time.NV, 1);
  // Makes sure that 600 s was really what the attempt began with. Had the length been cut
  // beforehand, the comparison would pass without a rejection of the intended kind.
  ASSERT_EQ(time.step_start_dlt, 600);
  // The direct run can only be set up now, because its length is the one the rejected run has
  // found.
  direct.model().time.DLT = time.unlimited_time_step;
  direct.step();
  ASSERT_EQ(direct.model().time.NV, 0);
  expect_same_state(rejected.model(), direct.model());

  // What the stages keep for themselves shows in the steps that follow.
  run_steps(rejected, 5);
  run_steps(direct, 5);
  expect_same_state(rejected.model(), direct.model());
}

// Goes through sixteen combinations: four viscosity formulas, rectangular and trapezoidal layers,
// and a rejection either in the very first step or after 25 steps, when flow and turbulence have
// developed.
TEST(StepControl, ARejectedAttemptLeavesNoTrace) {
  using enum EddyViscosityFormula;
  for (const EddyViscosityFormula formula : {mixing_length, rng, tke, tke1}) {
    for (const bool trapezoidal : {false, true}) {
      for (const int steps_before : {0, 25}) {
        // The trace names the combination, as the expectations themselves sit in helpers shared by
        // all sixteen.
        SCOPED_TRACE(testing::Message()
                     << "formula " << static_cast<int>(formula) << ", trapezoids " << trapezoidal
                     << ", after " << steps_before << " steps");
        expect_no_trace_of_rejection(busy_system(formula, trapezoidal), steps_before);
      }
    }
  }
}

// A restart file that recorded the failure would go on with another closure than the run itself.
TEST(StepControl, AFailureOfTheWallFunctionIsTakenBackWithItsAttempt) {
  const Scenario s = busy_system(EddyViscosityFormula::tke1, false);
  Simulation run(s.finish(), s.directory());
  // The second waterbody is used, so a rollback that kept the settings of the first alone would
  // fail here.
  TurbulenceSettings& settings = run.model().waterbodies(2).turbulence;
  StepRollback rollback;
  rollback.save(run.model());
  // Changes both the formula and the failure flag after the save, so restoring has to bring back
  // the two together.
  settings.give_up_wall_function();
  rollback.restore_step_state(run.model());
  EXPECT_EQ(settings.eddy_viscosity_formula, EddyViscosityFormula::tke1);
  EXPECT_FALSE(settings.wall_function_failed);
}

/// One cell of 10 000 m2, 2 m deep.
Scenario tank(double step, double shortest_step) {
  // The layer is 4 m high but filled to 2 m, which leaves 2 m of room for the surface to rise
  // within the one layer. The cell holds 20 000 m3, and 100 m3/s over 100 s changes its level by 1
  // m.
  Scenario s(Basin{.segments = 1, .length = 100, .layers = 1, .layer_height = 4, .level = 2});
  s.time_step(step);
  s.model.time.DLTMIN = shortest_step;
  return s;
}

// 400 m3/s renew the 20 000 m3 in 50 s.
TEST(StepControl, AStepLongerThanTheRenewalOfACellIsRepeatedDownToTheShortestStep) {
  struct Case {
    double DLTMIN;
    double taken;
    int repeats;
    const char* warning;
  };
  // The limit is 0.9 x 50 = 45 s. With a shortest step of 1 s the step of 100 s is repeated at 45
  // s. With 70 s it is raised to 70 s, which earns the warning. With 100 s the first attempt is
  // already the shortest, so it stands without a repeat or a warning.
  for (const auto& [DLTMIN, taken, repeats, warning] :
       {Case{1, 45, 1, ""},
        Case{70, 70, 1,
             "Computational warning at Julian day = 1.000\n"
             " timestep = 45.000 sec: DLT<DLTMIN set DLT=DLTMIN"},
        Case{100, 100, 0, ""}}) {
    Scenario s = tank(100, DLTMIN);
    s.inflow(1, 400);
    s.outflow(1, 400, 1);
    Simulation run(s.finish(), s.directory());
    run.step();

    const Model& model = run.model();
    EXPECT_NEAR(model.time.DLTAV, taken, 1e-9);
    EXPECT_EQ(model.time.NV, repeats);
    // The cell is counted once as the limiting one in all three cases, even where its limit could
    // not shorten the step.
    EXPECT_EQ(model.hydro.time_step_limit_count(2, 2), 1);
    const std::vector<std::string>& lines = model.warnings.pending();
    EXPECT_EQ(lines.empty() ? "" : lines.front(), warning);
  }
}

TEST(StepControl, ASurfaceCellMayChangeByAQuarterInAStep) {
  // Returns a copy of the model, since the run it belongs to ends with the lambda.
  const auto fill = [](double flow) {
    Scenario s = tank(100, 1);
    s.model.waterbodies(1).surface_thickness_check_on = true;
    s.inflow(1, flow);
    Simulation run(s.finish(), s.directory());
    run.step();
    return run.model();
  };
  // 40 m3/s over 100 s bring 4000 m3, or 0.4 m on 10 000 m2. That is a fifth of the 2 m depth and
  // passes.
  EXPECT_THAT(fill(40).warnings.pending(), IsEmpty());

  // 60 m3/s raise the surface by 0.6 m, from 2.0 to 2.6 m, and 0.6 / 2.0 = 0.3 exceeds the
  // quarter. The step is halved and multiplied by 0.9, giving 45 s, in which the rise is only 0.27
  // m. The deviation of 1.400 is what remains of the 4 m layer above the 2.6 m.
  const Model model = fill(60);
  EXPECT_NEAR(model.time.DLTAV, 0.5 * 100 * 0.9, 1e-9);
  EXPECT_THAT(
      model.warnings.pending(),
      ElementsAre("Computational warning |h1-h2|/h2>0.25 on Julian day = 1.000 at segment 2 "
                  "timestep DLT= 100.000\n"
                  "   Water surface deviation [Z,m] = 1.400 H1 layer thickness(m) = 2.600 "
                  "H2 layer thickenss(m)=2.000 Iteration[NIT]=         0 DLT reduced"));
}

TEST(StepControl, ANegativeSurfaceLayerIsTriedAtTheShortestStepAndThenEndsTheRun) {
  // The outcome is the same with and without the check on the change of thickness, so a negative
  // layer does not depend on that option to be noticed.
  for (const bool thickness_check : {false, true}) {
    Scenario s = tank(100, 50);
    s.model.waterbodies(1).surface_thickness_check_on = thickness_check;
    // 700 m3/s take 7 m off the tank in 100 s, leaving 2 - 7 = -5 m, as the first warning says. At
    // the shortest step of 50 s they take 3.5 m and leave the -1.50 m of the error, and there is
    // no shorter step to try.
    s.withdrawal(2, 700, 1);
    Simulation run(s.finish(), s.directory());

    EXPECT_EQ(error_message([&] { run.step(); }),
              "Unstable water surface elevation on day 1.000\n"
              "negative surface layer thickness using minimum timestep at iteration 0\n"
              "Segment, Surface layer thickness, m, Flow m3/s, U(KT,I) m/s, ELWS, m\n"
              "     2                 -1.50              0.00       0.00       -1.50");
    EXPECT_THAT(run.model().warnings.pending(),
                ElementsAre("Computational warning at Julian day = 1.000 at segment 2\n"
                            "timestep = 100.000 water surface deviation [Z] = 9.000 m  "
                            "layer thickness = -5.000 m",
                            "Negative surface layer thickness in segment 2\n"
                            "  time step reduced to 50.000 s on day 1.000 at iteration 0",
                            // The surface of the same segment, negative again at the shortest
                            // step, is only counted.
                            HasSubstr("set DLT=DLTMIN")));
  }
}

TEST(StepControl, ASurfaceThatIsNoNumberEndsTheRun) {
  const Scenario s;
  Simulation run(s.finish(), s.directory());
  // Comparisons with NaN are false, so a plain test for a thickness below zero would let this
  // value through. It has to be caught all the same.
  run.model().hydro.U(3, 5) = std::numeric_limits<double>::quiet_NaN();
  EXPECT_THAT(error_message([&] { run.step(); }), StartsWith("Unstable water surface elevation"));
}

TEST(StepControl, AStepTooShortToMoveTheClockEndsTheRun) {
  // Next to day 1 neighbouring doubles are about 2.2e-16 apart, while 1e-13 s are about 1.2e-18
  // days, so adding the step leaves the day unchanged. The shortest step is set just as small, or
  // the length would be raised to it.
  const Scenario s = tank(1e-13, 1e-13);
  Simulation run(s.finish(), s.directory());
  EXPECT_EQ(error_message([&] { run.step(); }),
            "A time step of 1.000E-13 s no longer moves the clock on day 1.000");
}

// The surface cell of the shallow segment reaches two layers under its bed, so it is still thick.
TEST(StepControl, ARiverSegmentThatRunsDryOverBorrowedLayersEndsTheRun) {
  Scenario s(Basin{.segments = 9, .level = 5.02, .slope = 1e-6});
  // Only segment 6 is closed below layer 6. Its bed stands at about 5 m under a level of 5.02, so
  // it starts with a film of some 2 cm.
  s.widths([](int K, int I) { return I == 6 && K > 6 ? 0.0 : 100.0; });
  s.withdrawal(6, 40, 5);
  Simulation run(s.finish(), s.directory());
  // The 1000 steps are just an upper bound; the error is expected to end the run before them.
  const std::string report = error_message([&] { run_steps(run, 1000); });

  EXPECT_THAT(report, StartsWith("Unstable water surface elevation"));
  EXPECT_NEAR(run.model().surface.ELWS(6), 5, 0.01);
  // The report has three heading lines and one row for each of segments 3 to 9. These ten lines
  // hold nine line breaks, as the last one ends without.
  EXPECT_EQ(std::ranges::count(report, '\n'), 2 + 7) << "three segments on either side";
}

TEST(StepControl, AStepEndsAtMostASecondAfterTheNextInputRecord) {
  struct Case {
    double seconds_to_record;
    double DLT;
    bool cut;
  };
  // With a record in 0.5 s the step becomes 0.5 + 1 = 1.5 s. With one in 59.5 s the 60 s end half
  // a second after it and stay. In the last case the length remains 60 s to within the tolerance,
  // yet the step counts as cut.
  for (const auto [seconds, DLT, cut] :
       {Case{0.5, 1.5, true}, Case{59.5, 60, false}, Case{59.0005, 60, true}}) {
    TimeControl time{.DLT = 60, .unlimited_time_step = 55, .KLOC = 7, .ILOC = 8};
    time.next_input_day = seconds / seconds_per_day;
    limit_step_to_next_input(time);
    EXPECT_NEAR(time.DLT, DLT, 1e-9);
    // A step that is not cut records its own 60 s as the unlimited length. A cut one keeps the
    // earlier 55 s, so the nearness of a record does not pass for a limit of stability. The
    // location of the limit is then reset to 1 as well.
    EXPECT_EQ(time.unlimited_time_step, cut ? 55 : 60);
    EXPECT_EQ(time.ILOC, cut ? 1 : 8);
  }
}

// A gale raises the eddy viscosity to its cap of 0.01 m2/s, which renews a layer of 0.5 m in 0.5^2
// / (2 x 0.01) = 12.5 s.
TEST(StepControl, OnlyAnExplicitVerticalViscosityLimitsTheStep) {
  for (const bool implicit : {false, true}) {
    Scenario s(Basin{.segments = 2, .layers = 4, .layer_height = 0.5});
    s.model.waterbodies(1).timestep_diffusion_limit_on = true;
    s.model.waterbodies(1).turbulence.implicit_vertical_viscosity_on = implicit;
    s.model.waterbodies(1).turbulence.maximum_vertical_viscosity = 0.01;
    s.weather({.wind_speed = 20});
    s.time_step(300);
    Simulation run(s.finish(), s.directory());
    // The wind needs many steps to raise the viscosity to its cap, so the length is read only
    // after 200 of them. Explicit treatment then holds it at 0.9 x 12.5 = 11.25 s, while implicit
    // treatment keeps the full 300 s.
    run_steps(run, 200);
    EXPECT_NEAR(run.model().time.DLT, implicit ? 300 : 0.9 * 12.5, 0.1);
  }
}

// A flow of 1 m/s on a bed cell 0.1 m wide and 1 m high, under Chezy's C = 50: friction takes its
// velocity at f P |U| / A = 9.81 / 50^2 x (0.1 + 2 x 1) x 1 / 0.1 = 0.0824 /s, so that a step of
// 300 s would turn it to some -23 m/s. The step is cut to 0.9 / 0.0824 s, and friction only slows
// the flow.
TEST(StepControl, TheFrictionOfABedCellLimitsTheStep) {
  Scenario s(Basin{.segments = 3, .layers = 3});
  s.widths([](int K, int /*I*/) { return K == 4 ? 0.1 : 100.0; });
  s.chezy_friction(50);
  s.time_step(300);
  Simulation run(s.finish(), s.directory());
  // Set after the Simulation is built and in the narrow bottom layer only, so that friction on
  // this one cell decides the length.
  run.model().hydro.U(4, 3) = 1.0;
  run.step();

  const Model& model = run.model();
  const double rate = gravity_acceleration / (50.0 * 50.0) * (0.1 + 2.0) * 1.0 / 0.1;
  EXPECT_EQ(model.time.NV, 1);
  // 0.9 / 0.0824 gives about 10.9 s. Over that time friction takes some nine tenths of the
  // velocity, which is why it keeps its sign below.
  EXPECT_NEAR(model.time.DLTAV, 0.9 / rate, 1e-6 / rate);
  EXPECT_GT(model.hydro.U(4, 3), 0.0);
  EXPECT_LT(model.hydro.U(4, 3), 1.0);
}

TEST(StepControl, TheNextStepGrowsByATenthWithinStabilityAndTheSchedule) {
  struct Case {
    double day;
    double stable;
    double last;
    double next;
  };
  TimeStepSchedule schedule{.interpolate_time_step_on = true};
  // The two periods that both begin on day 3 make one without length. The last period asks for 1
  // s, which is less than the shortest step of 2 s.
  for (const TimeStepPeriod& period : {TimeStepPeriod{1, 300, 0.9}, TimeStepPeriod{3, 100, 0.5},
                                       TimeStepPeriod{3, 40, 0.5}, TimeStepPeriod{4, 1, 0.5}}) {
    schedule.periods.push_back(period);
  }
  // The clock and the schedule are shared by all cases, so their order matters: the first call on
  // day 3 yields the period of 100 s and the second, with the same input, the one of 40 s.
  TimeControl time{.DLTMIN = 2, .time_step_fraction = 0.9};
  // Growth gives 1.1 x 150 = 165, below 0.9 x 200 = 180. Stability gives 0.9 x 100 = 90, and 0.9 x
  // 1 is raised to 2. On day 2 the schedule stands midway between 300 and 100, at 200.
  for (const auto [day, stable, last, next] : {
           Case{1, 200, 150, 165},                       // by growth
           Case{1, 100, 150, 90},                        // by stability
           Case{1, 1, 150, 2},                           // no less than the shortest step
           Case{2, 900, 900, 200},                       // half way between two periods
           Case{3, 900, 900, 100},                       // a period of no length lasts one step
           Case{3, 900, 900, 40}, Case{9, 900, 900, 1},  // the schedule beats the shortest step
       }) {
    time.JDAY = day;
    time.stable_time_step = stable;
    time.unlimited_time_step = last;
    propose_time_step(time, schedule);
    EXPECT_DOUBLE_EQ(time.DLT, next) << "on day " << day;
  }
}

}  // namespace
}  // namespace pelmaridon
