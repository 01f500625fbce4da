// A run that is continued from a restart file goes on as if it had never been interrupted.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "driver/console.hpp"
#include "driver/run_model.hpp"
#include "fixtures/edited_case.hpp"
#include "fixtures/output_dates.hpp"
#include "fixtures/paths.hpp"
#include "fixtures/restart_records.hpp"
#include "fixtures/scenario.hpp"
#include "fixtures/whole_run.hpp"
#include "model/cell_geometry.hpp"
#include "setup/read_model_setup.hpp"
#include "support/number_parser.hpp"

namespace pelmaridon {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;

Model restarting(Model model, const std::string& restart_file = "rso.opt") {
  model.options.restart_input_on = true;
  model.files.restart_file_name = restart_file;
  return model;
}

/// Advances a run by `first` (a number of steps, or a day to reach), writes rso.opt, advances it
/// again by `then`, and closes its outputs.
template <class Amount>
void run_across_restart(Simulation& run, void (*advance)(Simulation&, Amount), Amount first,
                        Amount then) {
  advance(run, first);
  run.write_restart("rso.opt");
  advance(run, then);
  run.close_outputs();
}

/// Over the cells that hold water.
double summed_difference(const Model& model, const PerCell& one, const PerCell& other) {
  return volume_integral(model, [&](int K, int I) { return std::abs(one(K, I) - other(K, I)); });
}

TEST(RestartContinuity, FlowAndHeatGoOnBitForBit) {
  struct Case {
    std::string directory;
    std::vector<FieldEdit> edits;
  };
  for (const auto& [directory, edits] : {
           Case{example_path("reservoir"), {}},
           Case{example_path("estuary"), {}},
           Case{test_data_path("cascade"), {}},
           Case{test_data_path("channel"),
                {{"eddy_viscosity_formula_word", "TKE1"}, {"roughness_height_factor", "24.0"}}},
       }) {
    SCOPED_TRACE(directory);
    const EditedCase files(directory, edits);
    Simulation unbroken(read_model_setup(files.directory()), files.directory());
    run_across_restart(unbroken, run_steps, 300, 100);

    Simulation continued(restarting(read_model_setup(files.directory())), files.directory());
    run_steps(continued, 100);
    const Model& expected = unbroken.model();
    const Model& found = continued.model();
    EXPECT_EQ(found.time.JDAY, expected.time.JDAY);
    EXPECT_TRUE(found.surface.Z == expected.surface.Z);
    EXPECT_EQ(summed_difference(expected, found.hydro.U, expected.hydro.U), 0);
    EXPECT_EQ(summed_difference(expected, found.heat.T2, expected.heat.T2), 0);
  }
}

/// Water quality with nothing else that asks for the further record: the rates and the light
/// extinction of the last update of the kinetics still have to come from the file.
TEST(RestartContinuity, WaterQualityGoesOnBitForBit) {
  const EditedCase files(test_data_path("reservoir-quality"), {});
  Simulation unbroken(read_model_setup(files.directory()), files.directory());
  ASSERT_TRUE(unbroken.model().options.constituents_active);
  run_across_restart(unbroken, run_until, 3.0, 5.0);

  Simulation continued(restarting(read_model_setup(files.directory())), files.directory());
  run_until(continued, 5.0);
  const Model& expected = unbroken.model();
  const Model& found = continued.model();
  EXPECT_EQ(found.time.NIT, expected.time.NIT);
  EXPECT_TRUE(found.heat.T2 == expected.heat.T2);
  EXPECT_TRUE(found.constituents.constituent_concentration ==
              expected.constituents.constituent_concentration);
  EXPECT_TRUE(found.sediment.SED == expected.sediment.SED);
}

/// Steps of 20 s: the rows of the contour date, due in the step that reaches it, show that date
/// although they were written before it, and the restart of that date has to keep them. So does a
/// file whose further record is of the second layout, without the rows: it keeps the pumps, and
/// cuts by the day of the next row, which these steps and dates do not lead astray.
TEST(RestartContinuity, FlowBalanceKeepsEveryRowOfTheRestartDay) {
  const EditedCase files(test_data_path("cascade"), {});
  Simulation unbroken(read_model_setup(files.directory()), files.directory());
  run_across_restart(unbroken, run_until, 155.0, 155.1);
  const std::string whole = files.files().read("flowbal.opt");
  ASSERT_THAT(whole, HasSubstr("\n   155.000,   3,"));
  const std::string written = files.files().read("rso.opt");
  std::vector<std::string> records = split_records(written);
  // All but the rows of flowbal.opt, which come before the kinetic rates.
  records.back() = earlier_supplement(records.back(), 2, {0, 1, 2, 3, 4, 5, 13});

  for (const std::string& file : {written, join_records(records)}) {
    const bool earlier = file != written;
    SCOPED_TRACE(earlier ? "of the second layout" : "as written");
    files.files().write("rso.opt", file);
    Simulation continued(restarting(read_model_setup(files.directory())), files.directory());
    const std::vector<std::string>& anew = continued.model().warnings.at_start();
    if (earlier) {
      EXPECT_THAT(anew,
                  testing::Contains(AllOf(HasSubstr("the rows of flowbal.opt"),
                                          HasSubstr("version 2, which had no place for it"))));
      EXPECT_THAT(anew, testing::Each(HasSubstr("version 2, which had no place for it")));
    } else {
      EXPECT_THAT(anew, testing::IsEmpty());
    }
    run_until(continued, 155.1);
    continued.close_outputs();
    EXPECT_EQ(files.files().read("flowbal.opt"), whole);
  }
}

/// The names of the restart files that a run of the still basin leaves, from `start` to `end` at
/// `frequency`.
std::vector<std::string> restart_files(const std::string& start, const std::string& end,
                                       const std::string& frequency) {
  const EditedCase still(test_data_path("still"), {{"start_day", start},
                                                   {"end_day", end},
                                                   {"restart_output_switch", "ON"},
                                                   {"restart_date_count", "1"},
                                                   {"restart_dates", start},
                                                   {"restart_frequencies", frequency}});
  Simulation run(read_model_setup(still.directory()), still.directory());
  run_until(run, parse_real(end).value());
  run.close_outputs();
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(still.directory().path())) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("rso")) names.push_back(name);
  }
  std::ranges::sort(names);
  return names;
}

/// Before day 0 as after it, each day of the restart schedule leaves a file of its own.
TEST(RestartContinuity, EveryRestartDayHasAFileOfItsOwn) {
  const std::vector<std::string> before_day_zero = restart_files("-1.0", "0.0", "0.25");
  EXPECT_THAT(before_day_zero, testing::Contains("rso-0_75.opt"));
  EXPECT_EQ(before_day_zero.size(), restart_files("3.0", "4.0", "0.25").size());
}

/// The steps of 300 s end on whole days exactly, and the sums of decimal frequencies may end a
/// rounding past them: the end day's file, the one to go on from, is written all the same. Files
/// closer than a hundredth of a day take further digits rather than replace each other.
TEST(RestartContinuity, EveryDecimalScheduleLeavesTheFileOfTheEndDay) {
  struct Case {
    const char* start;
    const char* end;
    const char* frequency;
    std::size_t files;
    const char* last;
  };
  for (const auto& [start, end, frequency, files, last] : {
           Case{"1.0", "2.0", "0.1", 11, "rso2_ 0.opt"},
           Case{"2.0", "3.0", "0.2", 6, "rso3_ 0.opt"},
           Case{"1.0", "2.0", "0.05", 21, "rso2_ 0.opt"},
           Case{"1.0", "2.0", "0.01", 101, "rso2_ 0.opt"},
           Case{"0.0", "1.0", "0.005", 201, "rso1_000.opt"},
       }) {
    SCOPED_TRACE(std::string(frequency) + " from day " + start);
    const std::vector<std::string> names = restart_files(start, end, frequency);
    EXPECT_EQ(names.size(), files);
    EXPECT_THAT(names, testing::Contains(last));
  }
}

/// Steps shorter than the printed day's last digit give several rows that show the restart day, of
/// which some were written before the restart and some after it.
TEST(RestartContinuity, FlowBalanceGoesOnRowForRowAtAnyStepAndInterval) {
  struct Case {
    const char* step;      ///< [s]
    const char* interval;  ///< [days]
  };
  for (const auto& [step, interval] : {Case{"20.0", "0.0009"}, Case{"10.0", "0.0005"},
                                       Case{"30.0", "0.0005"}, Case{"300.0", "0.0009"}}) {
    SCOPED_TRACE(std::string(step) + " s, every " + interval + " days");
    const EditedCase still(test_data_path("still"), {{"max_time_steps", step},
                                                     {"contour_switch", "ON"},
                                                     {"contour_date_count", "1"},
                                                     {"contour_dates", "1.0"},
                                                     {"contour_frequencies", interval}});
    Simulation unbroken(read_model_setup(still.directory()), still.directory());
    run_across_restart(unbroken, run_until, 1.2, 1.3);
    const std::vector<std::string> whole = still.files().read_lines("flowbal.opt");
    ASSERT_GT(whole.size(), 50U);

    Simulation continued(restarting(read_model_setup(still.directory())), still.directory());
    run_until(continued, 1.3);
    continued.close_outputs();
    EXPECT_TRUE(still.files().read_lines("flowbal.opt") == whole);
  }
}

/// The console says at once which state a restart file could not give back, and why.
TEST(RestartContinuity, TheConsoleSaysAtStartWhatStartsAnew) {
  const EditedCase still(test_data_path("still"), {{"end_day", "1.2"},
                                                   {"contour_switch", "ON"},
                                                   {"contour_date_count", "1"},
                                                   {"contour_dates", "1.0"},
                                                   {"contour_frequencies", "0.01"}});
  Simulation(read_model_setup(still.directory()), still.directory()).write_restart("rso.opt");
  std::vector<std::string> records = split_records(still.files().read("rso.opt"));
  records.pop_back();  // as written before the file had a further record
  still.files().write("rso.opt", join_records(records));
  still.set({"restart_input_switch", "ON"});

  std::ostringstream out;
  std::ostringstream errors;
  EXPECT_EQ(run_in_console(still.directory(), out, errors), EXIT_SUCCESS);
  EXPECT_THAT(errors.str(), HasSubstr("rso.opt holds no state of the rows of flowbal.opt that "
                                      "fits this model, as it has no further record; "));
  EXPECT_THAT(still.files().read("hm.wrn"), HasSubstr("the rows of flowbal.opt"));
}

/// Contents by file name.
using Results = std::map<std::string, std::string>;

/// The text outputs whose names `wanted` takes, without the lines that the clock stamps: the title
/// of a continued file, the end of the run and its processor time.
Results text_outputs(const ScratchDirectory& files, auto wanted) {
  Results found;
  for (const auto& entry : std::filesystem::directory_iterator(files.directory().path())) {
    const std::string name = entry.path().filename().string();
    if (!name.ends_with(".opt") || name.starts_with("rso") || !wanted(name)) continue;
    std::string& kept = found[name];
    for (const std::string& line : files.read_lines(name)) {
      const bool clock = (line.find(" at ") != line.npos && line.find(':') != line.npos) ||
                         line.find("CPU runtime") != line.npos;
      if (!clock) kept += line + '\n';
    }
  }
  return found;
}

/// Asks for a stop once a number of steps have been taken, as a signal or the window's Stop does.
struct StopAfter : RunObserver {
  explicit StopAfter(int steps) : steps_left(steps) {}
  RunRequest request() override {
    return steps_left-- > 0 ? RunRequest::proceed : RunRequest::stop;
  }
  int steps_left;
};

/// A river, a reservoir and a river again, with a gate, spillways, a pipe and a pump, run through
/// its console path to a restart file on its end day.
class StoppedCascade : public testing::Test {
 protected:
  static constexpr int step_count = 1296;  ///< of 20 s, to the end day
  static constexpr const char* end_file = "rso150.opt";

  static std::vector<FieldEdit> edits() {
    return {{"end_day", "150.3"},
            {"restart_output_switch", "ON"},
            {"restart_date_count", "1"},
            {"restart_dates", "150.3"},
            {"restart_frequencies", "1.0"}};
  }

  static RunOutcome run(const EditedCase& files, RunStart start = RunStart::as_control_file_says) {
    RunObserver nobody;
    return run_model(files.directory(), nobody, start);
  }

  /// What carries the state: the releases of the outlets, their temperatures and concentrations,
  /// the snapshots' values, and the state of the restart file of the end day. Not the rows on the
  /// time series' schedule, which a restart begins at its first step.
  static Results state_outputs(const EditedCase& files) {
    Results found = text_outputs(files.files(), [](const std::string& name) {
      return name.starts_with("two_") || name.starts_with("cwo_") || name.starts_with("qwo_") ||
             name.starts_with("snapshot_") || name == "flowbal.opt";
    });
    found[end_file] = comparable_state(files.files().read(end_file));
    return found;
  }

  /// The records of a restart file but for the processor times and the derived variables, which
  /// a restarted run derives again in its first step.
  static std::string comparable_state(const std::string& file) {
    std::vector<std::string> records = split_records(file);
    const std::size_t plane = records.at(14).size();  // the sediment's decay rate, 8 bytes a cell
    records.at(0).replace(records[0].size() - 16, 16, 16, '\0');
    records.at(13).resize(3 * plane);  // the sediment's carbon, nitrogen and phosphorus
    return join_records(records);
  }

  const EditedCase unbroken{test_data_path("cascade"), edits()};
};

/// A stop before the first step holds the state of the start, which the first step then begins
/// from; a stop after any later step the state at its end. Either goes on to the unbroken end.
TEST_F(StoppedCascade, GoesOnFromAStopAtAnyStepToTheUnbrokenEnd) {
  ASSERT_EQ(run(unbroken).ending, RunOutcome::Ending::completed);
  const Results expected = state_outputs(unbroken);
  ASSERT_GT(expected.size(), 30U);

  std::mt19937 random(7);
  std::uniform_int_distribution<int> later(2, step_count - 1);
  for (const int steps : {0, 1, later(random), later(random), later(random)}) {
    SCOPED_TRACE(steps);
    const EditedCase stopped(test_data_path("cascade"), edits());
    StopAfter stop(steps);
    ASSERT_EQ(run_model(stopped.directory(), stop).ending, RunOutcome::Ending::stopped);
    ASSERT_EQ(run(stopped, RunStart::from_last_stop).ending, RunOutcome::Ending::completed);
    const Results found = state_outputs(stopped);
    EXPECT_EQ(found.size(), expected.size());
    for (const auto& [name, contents] : found) {
      EXPECT_TRUE(contents == expected.at(name)) << name;
    }
  }
}

/// The restart file of the end day is written at the end of the last step: a run that goes on from
/// it to the same end day takes no step, and leaves every file as the unbroken run left it.
TEST_F(StoppedCascade, GoesOnFromItsEndDayWithoutAStep) {
  ASSERT_EQ(run(unbroken).ending, RunOutcome::Ending::completed);
  const auto every_file = [](const std::string&) { return true; };
  const Results expected = text_outputs(unbroken.files(), every_file);
  unbroken.files().write("rso.opt", unbroken.files().read(end_file));
  ASSERT_EQ(run(unbroken, RunStart::from_last_stop).ending, RunOutcome::Ending::completed);
  for (const auto& [name, contents] : text_outputs(unbroken.files(), every_file)) {
    EXPECT_TRUE(contents == expected.at(name)) << name;
  }
}

/// A river shares its surface layer with a segment whose bed lies above that layer, and which
/// borrows it. Until the first step has moved the surface the borrowed layer counts as depth, and
/// a run stopped before that step has to go on from it as the unbroken run does.
/// A restart file holds no sums of the depths, but one written before the first step has none to
/// hold: the run that goes on from it writes the environmental performance of the unbroken run,
/// its depths too.
TEST(RestartContinuity, APoolStoppedBeforeItsFirstStepReportsItsPerformanceAsTheUnbrokenRun) {
  const std::vector<FieldEdit> edits = {{"end_day", "180.3"}};
  const EditedCase unbroken(test_data_path("everything"), edits);
  const EditedCase stopped(test_data_path("everything"), edits);
  for (const EditedCase* run : {&unbroken, &stopped}) {
    run->set({"envrprf_start_day", "180.0"}, "hm_envirprf.npt");  // its window from the start on
  }
  RunObserver nobody;
  ASSERT_EQ(run_model(unbroken.directory(), nobody).ending, RunOutcome::Ending::completed);
  ASSERT_THAT(unbroken.files().read("envrprf_depth.dat"), testing::ContainsRegex(" 0\\.[1-9]"));
  StopAfter stop(0);
  ASSERT_EQ(run_model(stopped.directory(), stop).ending, RunOutcome::Ending::stopped);
  ASSERT_EQ(run_model(stopped.directory(), nobody, RunStart::from_last_stop).ending,
            RunOutcome::Ending::completed);
  for (const char* report :
       {"envrprf_t.dat", "envrprf_v.dat", "envrprf_depth.dat", "envrprf_c.dat", "envrprf_cd.dat"}) {
    ASSERT_TRUE(std::filesystem::exists(stopped.files().path(report))) << report;
    EXPECT_EQ(stopped.files().read(report), unbroken.files().read(report)) << report;
  }
}

TEST(RestartContinuity, ARiverStoppedBeforeItsFirstStepBorrowsAsTheUnbrokenRunDoes) {
  Scenario river({.segments = 4, .level = 6.1, .slope = 1e-9});
  // The bed of the second segment is the top of the surface layer, 0.1 m under the surface.
  river.widths([](int K, int I) { return I == 3 && K > 5 ? 0.0 : 100.0; });
  Simulation unbroken(river.finish(), river.directory());
  ASSERT_GT(lowered_bottom_height(unbroken.model(), 3), 0);
  Simulation(river.finish(), river.directory()).write_restart("rso.opt");
  Simulation continued(restarting(river.finish()), river.directory());
  for (int step = 0; step < 50; ++step) {
    unbroken.step();
    continued.step();
  }
  EXPECT_TRUE(continued.model().surface.Z == unbroken.model().surface.Z);
  EXPECT_TRUE(continued.model().hydro.U == unbroken.model().hydro.U);
  EXPECT_TRUE(continued.model().geometry.layer_bottom_depth ==
              unbroken.model().geometry.layer_bottom_depth);
}

/// A day in a pool that has all that carries state from step to step, and writes every kind of file
/// four times a day. The restart falls on one of these days.
class InterruptedPool : public testing::Test {
 protected:
  static constexpr double restart_day = 180.5;
  static constexpr double end_day = 181.1;
  static constexpr const char* restart_file = "rso180.opt";

  InterruptedPool() {
    for (const FieldEdit& edit : std::initializer_list<FieldEdit>{
             {"ice_switch", "ON"},
             {"ice_detail_word", "SIMPLE"},
             {"initial_ice_thickness", "0.5"},
             {"kinetics_update_interval", "7"},
             {"restart_dates", "180.5"},
             {"pipe_count", "1"},
             {"pipe_upstream_segment",
              "       9       0   305.0   304.0     0.8    30.0   0.012     0.5 LATERAL     OFF"},
             {"pipe_upstream_placement_word", "  COLUMN     0.0     0.0       2      15"},
             // It starts at once, and has drawn the pool below that level by the restart.
             {"pump_count", "1"},
             {"pump_upstream_segment",
              "       8       0   308.0   180.0   999.0  312.39   300.0     4.0 LATERAL     OFF"},
             {"pump_placement_word", "  COLUMN     0.0     0.0       2      15"},
         }) {
      pool.set(edit);
    }
    pool.set({"group_start_day", "180.0"}, "hm_selective.npt");
    pool.set({"envrprf_start_day", "180.0"}, "hm_envirprf.npt");
    // The aerator runs from the first day on, however much oxygen there is.
    pool.overwrite("hm_aerate.npt", 6, 33, "   180.0   999.0     3.0    50.0    50.0");
  }

  Model set_up() const {
    Model model = read_model_setup(directory);
    switch_on_all_outputs(model, 180.25, 0.25);
    return model;
  }

  static void finish(Simulation& run, double day) {
    run_until(run, day);
    run.write_final_reports();
    run.close_outputs();
  }

  /// The periodic text files, as far as the operating system has them.
  Results results() const {
    Results found;
    for (const auto& entry : std::filesystem::directory_iterator(directory.path())) {
      const std::string name = entry.path().filename().string();
      if (name.ends_with(".opt") && !name.starts_with("rso")) found[name] = files.read(name);
    }
    return found;
  }

  const EditedCase pool{test_data_path("everything")};
  const ScratchDirectory& files = pool.files();
  const Directory& directory = pool.directory();
};

/// No tolerance would do: the plunging inflow of this pool magnifies any difference.
TEST_F(InterruptedPool, EndsAsTheUnbrokenRunDoes) {
  Simulation unbroken(set_up(), directory);
  const Model& expected = unbroken.model();
  run_until(unbroken, restart_day);
  const Pump& pump = expected.structures.pumps(1);
  ASSERT_TRUE(pump.pump_on && expected.surface.ELWS(8) < pump.pump_on_elevation);
  ASSERT_TRUE(expected.heat.segment_ice_cover(8));
  ASSERT_GT(expected.structures.pipes(1).flow, 1);
  ASSERT_GT(expected.aeration.states(1).aerator_cumulative_mass, 100);
  finish(unbroken, end_day);

  Simulation continued(restarting(set_up(), restart_file), directory);
  const Model& found = continued.model();
  EXPECT_EQ(found.time.JDAY, restart_day);
  finish(continued, end_day);

  EXPECT_TRUE(found.surface.Z == expected.surface.Z);
  EXPECT_TRUE(found.heat.ICETH == expected.heat.ICETH);
  EXPECT_TRUE(found.heat.T2 == expected.heat.T2);
  EXPECT_TRUE(found.constituents.constituent_concentration ==
              expected.constituents.constituent_concentration);
  EXPECT_TRUE(found.epiphyton.EPI == expected.epiphyton.EPI);
  EXPECT_TRUE(found.macrophytes.macrophyte_biomass == expected.macrophytes.macrophyte_biomass);
  EXPECT_TRUE(found.sediment.SED == expected.sediment.SED);
  EXPECT_TRUE(found.branches(1).masses.CMBRT == expected.branches(1).masses.CMBRT);
  EXPECT_EQ(found.aeration.states(1).aerator_cumulative_mass,
            expected.aeration.states(1).aerator_cumulative_mass);
  EXPECT_NEAR(found.envrprf.envrprf_time_sum / expected.envrprf.envrprf_time_sum, 1, 0.01);
}

/// Between two updates of the kinetics every step adds the fluxes of the last update, also the
/// steps from the restart to the next one.
TEST_F(InterruptedPool, FluxesOfTheFirstIntervalCoverEveryStep) {
  Simulation unbroken(set_up(), directory);
  run_until(unbroken, restart_day);
  ASSERT_NE(unbroken.model().time.NIT % unbroken.model().time.kinetics_update_interval, 0)
      << "the restart has to fall between two updates";
  finish(unbroken, end_day);
  const std::string expected = files.read("kflux_jw1.opt");
  ASSERT_GT(std::ranges::count(expected, '\n'), 4);

  Simulation continued(restarting(set_up(), restart_file), directory);
  finish(continued, end_day);
  EXPECT_EQ(files.read("kflux_jw1.opt"), expected);
}

/// The time series print the fluxes of the last update too, with the flux output off.
TEST_F(InterruptedPool, TimeSeriesPrintTheFluxesOfTheLastUpdate) {
  const auto without_flux_output = [this] {
    Model model = set_up();
    for (Waterbody& waterbody : model.waterbodies) waterbody.outputs.kinetic_flux.on = false;
    return model;
  };
  Simulation unbroken(without_flux_output(), directory);
  run_until(unbroken, restart_day);
  const Model& expected = unbroken.model();
  ASSERT_NE(expected.time.NIT % expected.time.kinetics_update_interval, 0)
      << "the restart has to fall between two updates";
  const std::vector<int>& printed = expected.waterbodies(1).outputs.kinetic_flux_output_list;
  const auto has_rates = [&](int flux) {
    const PerCell& rates = expected.fluxes.kinetic_fluxes(flux);
    return std::ranges::any_of(rates, [](double rate) { return rate != 0; });
  };
  ASSERT_TRUE(std::ranges::any_of(printed, has_rates));
  unbroken.close_outputs();

  Simulation continued(restarting(without_flux_output(), restart_file), directory);
  for (const int flux : printed) {
    SCOPED_TRACE(flux);
    EXPECT_TRUE(continued.model().fluxes.kinetic_fluxes(flux) ==
                expected.fluxes.kinetic_fluxes(flux));
  }
  continued.close_outputs();
}

/// The first layout of the further record had no place for the kinetic fluxes or the rows of
/// flowbal.opt. Everything else it held goes on as in the unbroken run.
TEST_F(InterruptedPool, GoesOnFromTheFurtherRecordOfTheEarlierLayout) {
  Simulation unbroken(set_up(), directory);
  const Model& expected = unbroken.model();
  run_until(unbroken, restart_day);
  finish(unbroken, end_day);
  const std::string releases = files.read("two_10.opt");

  std::vector<std::string> records = split_records(files.read(restart_file));
  // Plants, pumps, selective withdrawal, aerators, wall friction and, last, the kinetic rates.
  records.back() = earlier_supplement(records.back(), 1, {0, 1, 2, 3, 4, 13});
  files.write(restart_file, join_records(records));

  Simulation continued(restarting(set_up(), restart_file), directory);
  const Model& found = continued.model();
  const std::vector<std::string>& anew = found.warnings.at_start();
  EXPECT_THAT(anew,
              testing::Contains(AllOf(HasSubstr("the kinetic fluxes"), HasSubstr("version 1"))));
  EXPECT_THAT(anew, testing::Contains(HasSubstr("the rows of flowbal.opt")));
  EXPECT_THAT(anew, testing::Each(HasSubstr("version 1")));
  EXPECT_TRUE(found.selective.restored);
  finish(continued, end_day);
  EXPECT_TRUE(found.heat.T2 == expected.heat.T2);
  EXPECT_TRUE(found.constituents.constituent_concentration ==
              expected.constituents.constituent_concentration);
  EXPECT_TRUE(found.macrophytes.macrophyte_biomass == expected.macrophytes.macrophyte_biomass);
  EXPECT_EQ(files.read("two_10.opt"), releases);
}

/// The days with which lines begin.
std::vector<double> days_of_rows(const std::vector<std::string>& lines) {
  std::vector<double> days;
  for (const std::string& line : lines) {
    const std::size_t start = std::min(line.find_first_not_of(' '), line.size());
    const std::string first = line.substr(start, line.find_first_of(" ,", start) - start);
    const double day = parse_real(first).value_or(0);
    if (day >= 180 && day < 182) days.push_back(day);
  }
  return days;
}

bool follows_time_series_days(const std::string& name) {
  return std::ranges::any_of(std::array{"time_series", "wl.", "habitat", "aeration"},
                             [&](const char* stem) { return name.find(stem) != name.npos; });
}

TEST_F(InterruptedPool, LosesNoRecordAndDoublesNone) {
  Simulation unbroken(set_up(), directory);
  finish(unbroken, end_day);
  std::map<std::string, std::vector<std::string>> whole;
  for (const auto& [name, contents] : results()) whole[name] = files.read_lines(name);
  ASSERT_GT(whole.size(), 40U);

  Simulation continued(restarting(set_up(), restart_file), directory);
  finish(continued, end_day);
  for (const auto& [name, expected] : whole) {
    SCOPED_TRACE(name);
    const std::vector<std::string> found = files.read_lines(name);
    std::vector<double> days = days_of_rows(expected);
    const bool first_step_row = follows_time_series_days(name);
    if (first_step_row) {
      // The row of the restart day stays, and the first step adds one of its own after it.
      days.insert(std::ranges::upper_bound(days, restart_day), restart_day + 0.001);
    }
    EXPECT_THAT(days_of_rows(found), testing::Pointwise(testing::DoubleNear(1e-9), days));
    EXPECT_EQ(found.size(), expected.size() + (first_step_row ? 1 : 0));
  }
}

/// In steps shorter than the printed day's last digit the first step ends within the restart day,
/// and adds no row to any of the files that follow the time-series days: each holds the rows of the
/// unbroken run, however often the run goes on from the same file, as when several operations are
/// tried from one spun-up state.
TEST_F(InterruptedPool, GoesOnAgainAndAgainFromOneFileInStepsWithinThePrintedDay) {
  pool.set({"max_time_steps", "20.0"});
  Simulation unbroken(set_up(), directory);
  finish(unbroken, end_day);
  Results whole;
  for (const auto& [name, contents] : results()) {
    if (follows_time_series_days(name)) whole[name] = contents;
  }
  ASSERT_GT(whole.size(), 8U);
  ASSERT_TRUE(whole.contains("habitat.opt") && whole.contains("aeration.opt"));

  for (const int time : {1, 2, 3}) {
    SCOPED_TRACE(time);
    Simulation continued(restarting(set_up(), restart_file), directory);
    ASSERT_LT(continued.model().time.DLT, 0.0005 * seconds_per_day);
    finish(continued, end_day);
    for (const auto& [name, contents] : whole) EXPECT_TRUE(files.read(name) == contents) << name;
  }
}

/// From the restart file of its end day the run has no step left, and no family of files loses the
/// rows of that day.
TEST_F(InterruptedPool, GoesOnFromItsEndDayWithoutAStep) {
  pool.set({"end_day", "180.5"});
  Simulation unbroken(set_up(), directory);
  finish(unbroken, restart_day);
  ASSERT_TRUE(unbroken.model().time.end_of_run);
  const Results whole = results();

  Simulation continued(restarting(set_up(), restart_file), directory);
  EXPECT_TRUE(continued.model().time.end_of_run);
  continued.write_final_reports();
  continued.close_outputs();
  for (const auto& [name, contents] : results()) {
    EXPECT_TRUE(contents == whole.at(name)) << name;
  }
}

/// Stopped off its output days, a run goes on on the days of the unbroken run to the end day,
/// which is one of them. Only its first step adds a row of its own, to the files that follow the
/// time-series days.
TEST_F(InterruptedPool, StoppedOffItsOutputDaysGoesOnOnThemToTheEndDay) {
  constexpr double stop_day = 180.6;
  constexpr double last_day = 181.0;
  pool.set({"end_day", "181.0"});
  Simulation unbroken(set_up(), directory);
  run_until(unbroken, stop_day);
  unbroken.write_restart("rso.opt");
  finish(unbroken, last_day);
  std::map<std::string, std::vector<double>> whole;
  for (const auto& [name, contents] : results()) {
    whole[name] = days_of_rows(files.read_lines(name));
  }
  ASSERT_EQ(whole.at("wl.opt").back(), last_day);

  Simulation continued(restarting(set_up()), directory);
  finish(continued, last_day);
  for (const auto& [name, expected] : whole) {
    SCOPED_TRACE(name);
    std::vector<double> found = days_of_rows(files.read_lines(name));
    if (follows_time_series_days(name)) {
      const auto first_step =
          std::ranges::find_if(found, [](double day) { return day > stop_day; });
      ASSERT_NE(first_step, found.end());
      EXPECT_NEAR(*first_step, stop_day, 0.0015);
      found.erase(first_step);
    }
    EXPECT_THAT(found, testing::Pointwise(testing::DoubleNear(1e-9), expected));
  }
}

TEST_F(InterruptedPool, CanBeContinuedWhereverItsFilesBrokeOff) {
  Simulation killed(set_up(), directory);
  run_until(killed, restart_day);
  const Results on_disk_at_restart = results();
  finish(killed, restart_day + 0.3);
  const Results whole = results();

  const auto left_by_restart = [&] {
    Simulation(restarting(set_up(), restart_file), directory).close_outputs();
    return results();
  };
  const Results kept = left_by_restart();

  std::mt19937 random(1);
  for (int trial = 0; trial < 20; ++trial) {
    // From the very moment of the restart file to the end of the run.
    const std::size_t reach = (std::size_t{1} << trial) / 2 + 1;
    for (const auto& [name, contents] : whole) {
      const std::size_t least = on_disk_at_restart.at(name).size();
      const std::size_t more = random() % std::min(reach, contents.size() - least + 1);
      files.write(name, contents.substr(0, least + more));
    }
    for (const auto& [name, contents] : left_by_restart()) {
      EXPECT_TRUE(contents == kept.at(name)) << name << " in trial " << trial;
    }
  }
}

TEST_F(InterruptedPool, StoppedBeforeItsFirstStepGoesOnAsAFreshRun) {
  Simulation fresh(set_up(), directory);
  fresh.write_restart("rso.opt");
  finish(fresh, 180.01);
  const std::string habitat = files.read("habitat.opt");
  const std::string temperatures = files.read("envrprf_t.dat");
  directory.remove_output("envrprf_t.dat");

  Simulation continued(restarting(set_up()), directory);
  finish(continued, 180.01);
  EXPECT_EQ(files.read("habitat.opt"), habitat);
  EXPECT_EQ(files.read("envrprf_t.dat"), temperatures);
}

/// A run stopped before its first step has written no row; the auxiliary water-column files that
/// are due on the start day itself get theirs from the first step of the run that goes on.
TEST_F(InterruptedPool, StoppedBeforeItsFirstStepStillWritesTheAuxiliaryRowsOfTheStartDay) {
  const auto due_at_once = [this] {
    Model model = set_up();
    switch_on(model.outputs.aux_output, 180.0, 0.25);
    return model;
  };
  Simulation unbroken(due_at_once(), directory);
  finish(unbroken, 180.01);
  const Results whole = results();

  Simulation stopped(due_at_once(), directory);
  stopped.write_restart("rso.opt");
  finish(stopped, 180.0);
  Simulation continued(restarting(due_at_once()), directory);
  finish(continued, 180.01);
  for (const std::string name : {"water_column_1.opt", "weight_1.opt"}) {
    ASSERT_GT(std::ranges::count(whole.at(name), '\n'), 1) << name;
    EXPECT_EQ(files.read(name), whole.at(name)) << name;
  }
}

TEST_F(InterruptedPool, KeepsItsResultsWhenTheRestartFileIsUnusable) {
  Simulation first(set_up(), directory);
  run_steps(first, 5);
  first.write_restart("rso.opt");
  finish(first, 180.02);
  const Results earlier = results();
  const std::string report = files.read("envrprf_t.dat");
  const std::string own = files.read("rso.opt");

  const EditedCase other(test_data_path("still"));
  Simulation(read_model_setup(other.directory()), other.directory()).write_restart("rso.opt");

  for (const std::string& unusable :
       {std::string(), own.substr(0, own.size() - 1), other.files().read("rso.opt")}) {
    files.write("rso.opt", unusable);
    RunObserver nobody;
    const RunOutcome outcome = run_model(directory, nobody, RunStart::from_last_stop);
    EXPECT_EQ(outcome.ending, RunOutcome::Ending::failed);
    EXPECT_THAT(files.read("hm.err"), HasSubstr("rso.opt, record "));
    for (const auto& [name, contents] : earlier) EXPECT_TRUE(files.read(name) == contents) << name;
    EXPECT_EQ(files.read("envrprf_t.dat"), report);
  }
}

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

/// The day with which a line begins, if it begins with a number.
std::optional<double> leading_day(const std::string& line) {
  const std::size_t start = std::min(line.find_first_not_of(' '), line.size());
  return parse_real(line.substr(start, line.find_first_of(" ,", start) - start));
}

/// Steps until the time series have written their row of `day`.
void run_to_row_of(Simulation& run, double day) {
  while (run.model().outputs.time_series.next_output_day <= day + 1e-9) run.step();
}

/// The outputs of a run that went on from a restart on `restart_day` are those of the unbroken run,
/// but for one row of its first step that the files of the time-series days may have after the
/// rows of the restart day, and only where that step ends on a later day as printed.
void expect_outputs_of_unbroken_run(const ScratchDirectory& files, const Results& whole,
                                    double restart_day) {
  const Results found = text_outputs(files, [](const std::string&) { return true; });
  EXPECT_EQ(found.size(), whole.size());
  for (const auto& [name, contents] : found) {
    SCOPED_TRACE(name);
    std::vector<std::string> lines = split_lines(contents);
    const std::vector<std::string> expected = split_lines(whole.at(name));
    const auto added = std::ranges::mismatch(lines, expected).in1;
    const auto first_difference = added - lines.begin() + 1;
    if (follows_time_series_days(name) && lines.size() == expected.size() + 1) {
      ASSERT_NE(added, lines.begin());
      EXPECT_GT(leading_day(*added).value_or(0), restart_day + 0.0005);
      EXPECT_LT(leading_day(*(added - 1)).value_or(0), restart_day + 0.0005);
      lines.erase(added);
    }
    EXPECT_TRUE(lines == expected) << "from line " << first_difference;
  }
}

/// The restart files of these days, and the stops of these runs, fall on rows of the time series,
/// whose first step after the restart, in the cascade, ends within the restart day as printed. A
/// stop a step before a row of the cascade shows the day of that row.
TEST(RestartContinuity, KeepsTheRowsOfTheRestartDay) {
  struct Case {
    std::string directory;
    std::string start;
    double restart_day;  ///< of the scheduled restart file
    double stop_day;
    double end_day;
    const char* restart_file;
  };
  for (const auto& [directory, start, restart_day, stop_day, end_day, restart_file] : {
           Case{example_path("reservoir"), "91.0", 92.0, 92.5, 92.6, "rso92.opt"},
           Case{example_path("estuary"), "4.5", 5.0, 5.2, 5.25, "rso5.opt"},
           // Its steps of 20 s end within the printed day of the restart.
           Case{test_data_path("cascade"), "155.875", 156.0, 156.125, 156.15, "rso156.opt"},
       }) {
    SCOPED_TRACE(directory);
    const std::string restart_date = Record().fixed(restart_day, 0, 1).str();
    const EditedCase files(directory, {{"start_day", start},
                                       {"end_day", Record().fixed(end_day, 0, 3).str()},
                                       {"restart_output_switch", "ON"},
                                       {"restart_date_count", "1"},
                                       {"restart_dates", restart_date},
                                       {"restart_frequencies", "10.0"}});
    Simulation unbroken(read_model_setup(files.directory()), files.directory());
    const TimeControl& time = unbroken.model().time;
    // Where the next step writes the row of the stop day, as the step of the file proposes.
    while (time.JDAY + time.DLT / seconds_per_day < stop_day) unbroken.step();
    unbroken.write_restart("rso.opt");
    const std::pair before_row{files.files().read("rso.opt"), time.JDAY};
    run_to_row_of(unbroken, stop_day);
    unbroken.write_restart("rso.opt");
    const std::pair after_row{files.files().read("rso.opt"), time.JDAY};
    run_until(unbroken, end_day);
    unbroken.close_outputs();
    const auto every_file = [](const std::string&) { return true; };
    const Results whole = text_outputs(files.files(), every_file);
    Results left;
    for (const auto& [name, contents] : whole) left[name] = files.files().read(name);
    ASSERT_TRUE(whole.at("wl.opt").find(Record().fixed(restart_day, 10, 3).str() + ",") !=
                std::string::npos);

    const std::pair scheduled{files.files().read(restart_file), restart_day};
    for (const auto& [state, day] : {scheduled, after_row, before_row}) {
      SCOPED_TRACE(day);
      for (const auto& [name, contents] : left) files.files().write(name, contents);
      files.files().write("rso.opt", state);
      Simulation continued(restarting(read_model_setup(files.directory())), files.directory());
      run_until(continued, end_day);
      continued.close_outputs();
      expect_outputs_of_unbroken_run(files.files(), whole, day);
    }
  }
}

/// A step that adds or removes a layer splits or merges the surface cells, and the next step starts
/// from the areas that this gave them, which the level gives again only to within their last bits.
/// The estuary gains a layer on day 2.088 and loses it on day 2.278; it goes on from the files of
/// every step around either to the end of the unbroken run.
TEST(RestartContinuity, GoesOnFromTheStepsAroundALayerAddedOrRemoved) {
  const EditedCase files(example_path("estuary"), {{"end_day", "2.29"},
                                                   {"restart_output_switch", "ON"},
                                                   {"restart_date_count", "3"},
                                                   {"restart_dates", "2.085"},
                                                   {"restart_dates", "2.092", 1, 2},
                                                   {"restart_dates", "2.276", 1, 3},
                                                   {"restart_frequencies", "0.0005"},
                                                   {"restart_frequencies", "1.0", 1, 2},
                                                   {"restart_frequencies", "0.0005", 1, 3}});
  Simulation unbroken(read_model_setup(files.directory()), files.directory());
  std::vector<int> changed_layers;
  while (!unbroken.model().time.end_of_run) {
    unbroken.step();
    const Waterbody& estuary = unbroken.model().waterbodies(1);
    if (estuary.waterbody_layer_changed && unbroken.model().time.JDAY > 2.0) {
      changed_layers.push_back(estuary.waterbody_surface_layer);
    }
  }
  unbroken.close_outputs();
  ASSERT_THAT(changed_layers, ElementsAre(4, 5));
  const Results whole = text_outputs(files.files(), [](const std::string&) { return true; });
  Results left;
  for (const auto& [name, contents] : whole) left[name] = files.files().read(name);

  Results restart_files;
  for (const auto& entry : std::filesystem::directory_iterator(files.directory().path())) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("rso")) restart_files[name] = files.files().read(name);
  }
  ASSERT_GT(restart_files.size(), 20U);
  for (const auto& [restart_file, state] : restart_files) {
    SCOPED_TRACE(restart_file);
    for (const auto& [name, contents] : left) files.files().write(name, contents);
    files.files().write("rso.opt", state);
    Simulation continued(restarting(read_model_setup(files.directory())), files.directory());
    const double restart_day = continued.model().time.JDAY;
    while (!continued.model().time.end_of_run) continued.step();
    continued.close_outputs();
    expect_outputs_of_unbroken_run(files.files(), whole, restart_day);
  }
}

}  // namespace
}  // namespace pelmaridon
