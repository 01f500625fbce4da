/*
 * Runs small stratified lakes through whole simulations to check how outlets are blended to a
 * temperature, how a tower changes ports and what is written. One fixture has two sharp layers, so
 * its shares can be worked out by hand; the other is smoothly stratified and has operations spread
 * over time. The control file must be in the scratch directory before the Simulation is
 * constructed, because faults and warnings in the input are raised there. Results come from the
 * model after a step, or from the output files once they are closed.
 */
#include <gmock/gmock.h>

#include "driver/simulation.hpp"
#include "fixtures/error_message.hpp"
#include "fixtures/scenario.hpp"
#include "fixtures/selective_file.hpp"

namespace pelmaridon {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

/// 5 m of water at 20 deg C over 5 m at 8 deg C, with an outlet in each and 10 m3/s between them.
Scenario two_layer_lake() {
  Scenario lake(Basin{.segments = 4, .length = 2000, .width = 1000});
  // The last temperature carries on down to the bed, so six values serve for ten layers of 1 m.
  lake.stratify(1, {20, 20, 20, 20, 20, 8});
  // The layer limits keep the upper outlet in the warm water and the lower one in the cold, so the
  // first draws are exactly 20 and 8 deg C.
  lake.outflow(1, 6.0, 8.5).structure_bottom_layer = 4;
  lake.outflow(1, 4.0, 1.5).structure_top_layer = 9;
  lake.model.options.selective_withdrawal_on = true;
  return lake;
}

/// Steadily stratified, with a floating outlet blended against a deep one, and a tower that hunts
/// between two ports of a withdrawal.
Scenario operated_lake(double interval) {
  Scenario lake(Basin{.segments = 4, .length = 2000, .width = 200});
  // At one degree a metre, the ports at 4.5 m and 3.5 m lie in 15 and 14 deg C, either side of the
  // tower's target of 14.5.
  lake.stratify(1, {20, 19, 18, 17, 16, 15, 14, 13, 12, 11});
  lake.outflow(1, Series{{1, 4.0}, {1.3, 6.0}}, 5);
  lake.outflow(1, 0.0, 1.5);
  lake.withdrawal(3, 0.5, 0.5);
  lake.model.options.selective_withdrawal_on = true;
  lake.files().write("dynsplit_selective1.npt", series_file({Series{{1, 15.0}, {1.1, 16.0}}}));
  const SelectiveFile file{
      .output_interval = interval,
      .tower_interval = interval,
      .towers = {{.type = "WD", .target = 14.5, .ports = {8.5, 7.5, 6.5, 5.5, 4.5, 3.5, 2.5}}},
      .blending_interval = interval,
      .groups = {{.dynamic = true, .outlets = {{.number = 1, .float_depth = 1}, {2}}}},
      .criteria = {{15}}};
  lake.files().write("hm_selective.npt", file.text());
  return lake;
}

// Stops at the first step that reaches or passes the day, so the clock may stand slightly beyond
// it.
void run_until(Simulation& run, double day) {
  while (run.model().time.JDAY < day) run.step();
}

// Closing comes first so that every row is on disk before the files are read; call this last on a
// run.
std::string outputs_of(Simulation& run, const Scenario& lake) {
  run.close_outputs();
  const ScratchDirectory& files = lake.files();
  return files.read("str_br1.opt") + files.read("wd_out.opt") + files.read("Volume_wb1.opt");
}

TEST(SelectiveWithdrawalRun, BlendsTwoLayersToTheTarget) {
  const Scenario lake = two_layer_lake();
  const SelectiveFile file{.groups = {{.target = 11, .outlets = {{1}, {2}}}}};
  lake.files().write("hm_selective.npt", file.text());
  Simulation run(lake.finish(), lake.directory());
  const Branch& branch = run.model().branches(1);
  run.step();
  // The warm share is (11 - 8) / (20 - 8) = 0.25 of the group's 10 m3/s, which leaves 7.5 for the
  // cold outlet.
  EXPECT_NEAR(branch.outlets(1).QSTR, 2.5, 1e-12);
  EXPECT_NEAR(branch.outlets(2).QSTR, 7.5, 1e-12);

  // The outflow now bends the interface, and the shares follow what the outlets draw.
  for (int step = 0; step < 50; ++step) {
    run.step();
    ASSERT_NEAR(branch.flows.outflow.temperature, 11, 1e-6) << step;
  }
}

TEST(SelectiveWithdrawalRun, ACappedReleaseStaysAtItsCap) {
  const Scenario lake = two_layer_lake();
  // The target asks for 2.5 and 7.5 m3/s, but the caps of 3 and 4 let 7 through. An interval of
  // 0.005 days spans several steps, so the capped flows must also hold in steps without an update.
  const SelectiveFile file{.blending_interval = 0.005,
                           .groups = {{.target = 11, .outlets = {{1, 0, 0, 3}, {2, 0, 0, 4}}}}};
  lake.files().write("hm_selective.npt", file.text());
  Simulation run(lake.finish(), lake.directory());
  for (int step = 0; step < 50; ++step) {
    run.step();
    ASSERT_NEAR(run.model().branches(1).flows.outflow.flow, 7, 1e-12) << step;
  }
}

TEST(SelectiveWithdrawalRun, WritesItsFilesColumnByColumn) {
  Scenario lake = two_layer_lake();
  lake.withdrawal(3, 0.0, 3.25);
  // The crest is far above the 10 m lake, so nothing spills, and the file must still count one
  // withdrawal.
  lake.spillway(3, 0).spillway_crest_elevation = 99;  // has a place among the withdrawals
  // Shorter than a time step of about 0.0007 days, so both steps write a row.
  const SelectiveFile file{.output_interval = 0.0005,
                           .groups = {{.target = 11, .outlets = {{1}, {2}}}},
                           .criteria = {{19}, {7}}};
  lake.files().write("hm_selective.npt", file.text());
  Simulation run(lake.finish(), lake.directory());
  run.step();
  run.step();
  // A row is written at the start of its step: the first has the new shares but no outlet
  // temperatures yet. Without flow a withdrawal then shows -99. Half the lake is no warmer than 19
  // deg C, 0.4E+08 of 0.8E+08 m3, and none of it is as cold as 7.
  EXPECT_EQ(outputs_of(run, lake),
            " Branch: 1  # of structures: 2  outlet temperatures\n"
            "      JDAY      T(C)      T(C)   Q(m3/s)   Q(m3/s)    ELEVCL    ELEVCL\n"
            "    1.0000      0.00      0.00      2.50      7.50      8.50      1.50\n"
            "    1.0007     20.00      8.00      2.50      7.50      8.50      1.50\n"
            " Withdrawals: # of withdrawals: 1  outlet temperatures\n"
            "      JDAY      T(C)   Q(m3/s)    ELEVCL\n"
            "    1.0000      0.00      0.00      3.25\n"
            "    1.0007    -99.00      0.00      3.25\n"
            "jday    Volume    Volcrit      Volcrit      \n"
            "    1.00  0.8000E+08  0.4000E+08   0.000    \n"
            "    1.00  0.8000E+08  0.4000E+08   0.000    \n");
}

TEST(SelectiveWithdrawalRun, AFaultInItsFileLeavesEarlierResultsAlone) {
  const Scenario lake = two_layer_lake();
  // Stands for the results of an earlier run, which would be lost if outputs were opened before
  // the input is checked.
  lake.files().write("str_br1.opt", "earlier");
  lake.files().write("hm_selective.npt", SelectiveFile{.groups = {{.outlets = {{1}, {1}}}}}.text());
  EXPECT_THAT(error_message([&] { Simulation(lake.finish(), lake.directory()); }),
              HasSubstr("Duplicate"));
  EXPECT_EQ(lake.files().read("str_br1.opt"), "earlier");
}

TEST(SelectiveWithdrawalRun, ARejectedStepMovesNoPortAndWritesNoRow) {
  const auto run_with_second_step = [](double DLT, int& repeats) {
    // An interval of 0 makes an update and a row due in every step, so a rejected attempt that
    // left a trace would show in the port or in the files.
    const Scenario lake = operated_lake(0);
    Simulation run(lake.finish(), lake.directory());
    run.step();
    run.model().time.DLT = DLT;
    run.step();
    repeats = run.model().time.NV;
    EXPECT_EQ(run.model().withdrawals(1).control.tower_port, 2);
    return outputs_of(run, lake);
  };
  int repeats = 0;
  const std::string at_once = run_with_second_step(60, repeats);
  ASSERT_EQ(repeats, 0);
  // A step of 25000 s has to be cut and repeated, while 60 s passes at once; the checks on the
  // repeats prove that both paths were taken.
  EXPECT_EQ(run_with_second_step(25000, repeats), at_once);
  ASSERT_GT(repeats, 0);
}

TEST(SelectiveWithdrawalRun, ARestartGoesOnAsTheUnbrokenRun) {
  // In the step of an update, just after one (its volume row shows the same day), and between two.
  for (const double restart_day : {1.1249, 1.126, 1.2}) {
    // Updates fall on multiples of 1/16 day, such as 1.125 and 1.1875, which binary numbers hold
    // exactly.
    Scenario lake = operated_lake(0.0625);
    Simulation unbroken(lake.finish(), lake.directory());
    run_until(unbroken, restart_day);
    unbroken.write_restart("middle.opt");
    run_until(unbroken, 1.5);
    // Read before the restart, which writes to the same files. These already run to day 1.5, so
    // the restarted run must not leave later rows in twice.
    const std::string expected = outputs_of(unbroken, lake);

    lake.model.options.restart_input_on = true;
    lake.model.files.restart_file_name = "middle.opt";
    Simulation restarted(lake.finish(), lake.directory());
    run_until(restarted, 1.5);
    EXPECT_EQ(outputs_of(restarted, lake), expected) << restart_day;
    EXPECT_THAT(restarted.model().warnings.pending(), ElementsAre());
  }
}

/// A target that changes, given in kelvin or in deg F, is told at start with its place; a sound one
/// is not.
TEST(SelectiveWithdrawalRun, ATargetInAnotherUnitIsWarnedOfAtStart) {
  const auto warnings_of = [](const Series& target) {
    Scenario lake = operated_lake(0.0625);
    // Replaces the series that the fixture wrote, before the run reads it.
    lake.files().write("dynsplit_selective1.npt", series_file({target}));
    Simulation run(lake.finish(), lake.directory());
    std::vector<std::string> lines;
    for (const InputWarning& warning : run.model().warnings.input.all()) {
      lines.push_back(warning.line());
    }
    return lines;
  };
  EXPECT_THAT(warnings_of({{1, 15.0}, {1.1, 16.0}}), ElementsAre());
  // Both values are out of range, yet the series is told of once, at its first row.
  EXPECT_THAT(warnings_of({{1, 288.15}, {1.1, 289.15}}),
              ElementsAre(AllOf(HasSubstr("dynsplit_selective1.npt, line 4, columns 9-16, "
                                          "target_temperature = \"  288.15\""),
                                HasSubstr("below -2 or above 100 deg C"))));
  // These are 15 and 16 deg C in deg F; they lie within -2 to 100, so the bounds alone would let
  // them pass.
  EXPECT_THAT(warnings_of({{1, 59.0}, {1.1, 60.8}}),
              ElementsAre(HasSubstr("dynsplit_selective1.npt, line 4, columns 9-16")));
}

}  // namespace
}  // namespace pelmaridon
