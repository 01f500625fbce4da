/*
 * Checks the files of released water, both those for a whole segment and those for single outlets.
 * Most tests set flows and releases by hand, so that each mixture can be worked out on paper; one
 * lets the model work them out from the flows. The fixture at the end serves the cases with a
 * single withdrawal, whose water is taken from the cells of its zone.
 */
#include <string>

#include <gmock/gmock.h>

#include "boundary/outlet_flows.hpp"
#include "printed_lake.hpp"
#include "support/text.hpp"

namespace pelmaridon {
namespace {

void set_release(Release& release, double temperature, double value) {
  release.temperature = temperature;
  release.concentration.fill(value);
  release.derived.fill(value);
}

void draw(Withdrawal& withdrawal, Range zone, double flow_per_layer) {
  // The total and the layers must agree, since mixtures are weighed by layer: the zone {2, 3} at 1
  // m3/s gives QWD = 2.
  withdrawal.QWD = flow_per_layer * zone.size();
  withdrawal.withdrawal_zone_top = zone.first;
  withdrawal.withdrawal_zone_bottom = zone.last;
  for (const int K : zone) withdrawal.QSW(K) = flow_per_layer;
}

TEST(OutflowFiles, ShowEachOutletAndTheirMixtureUnscaled) {
  PrintedLake lake;
  lake.scenario.outflow(1, 0, 101.4);
  lake.scenario.outflow(1, 0, 103);
  lake.scenario.withdrawal(4, 0, 104.6);
  lake.scenario.withdrawal(4, 0, 103);
  lake.scenario.model.outputs.withdrawal_output_segments = {4, 3, 4};
  lake.start();

  // The first structure draws 6 m3/s from layer 4, the first withdrawal 1 each from 2 and 3.
  Branch& branch = lake.model.branches(1);
  branch.branch_outlet_count = 2;
  // The same 6 m3/s have to stand at the outlet, the segment and the branch, and below in the
  // layer they come from.
  branch.outlets(1).QSTR = branch.flows.QOUT(4) = branch.flows.outflow.flow = 6;
  branch.flows.released_layer_flow(4) = branch.flows.released_flow = 6;
  branch.flows.outflow.temperature = 44.25;
  branch.flows.outflow.concentration(1) = 0.0044;
  branch.flows.outflow.concentration(2) = 44;
  set_release(branch.outlets(1).release, 44.25, 0.44);
  set_release(branch.outlets(2).release, missing_value, missing_value);
  draw(lake.model.withdrawals(1), {2, 3}, 1);
  // These values are far from the 0.0042 and 0.0043 of C1 in layers 2 and 3, which shows where a
  // file reads the release and where the cells.
  set_release(lake.model.withdrawals(1).release, 42.75, 0.425);
  lake.step_to(32.5);

  EXPECT_EQ(lake.text("qwo_4.opt"),
            "Flow file for segment 4\n"
            "To the right of the sum of flows are individual flows starting with QWD then QSTR\n"
            "    JDAY     QWD\n"
            "  32.500    8.00            2.00    6.00    0.00\n");
  // The mixture is (6 x 44.25 + 2 x 42.75) / 8 = 43.875. The missing value of the idle structure
  // has no part in it.
  EXPECT_EQ(lake.text("two_4.opt"),
            "Temperature file for segment 4\n"
            "To the right of the sum of temperatures are individual temperatures starting with QWD"
            " then QSTR\n"
            "    JDAY       T\n"
            "  32.500   43.88           42.75   44.25  -99.00\n");
  // The concentrations are mixed from the layers drawn on: (6 x 0.0044 + 0.0042 + 0.0043) / 8 =
  // 0.00436. The 0.425 of the release appears only in the withdrawal's own file.
  EXPECT_EQ(lake.text("cwo_4.opt"),
            "Concentration file for segment 4\n\n"
            "    JDAY      C1      C2\n"
            "  32.500.436E-02    43.6\n");
  EXPECT_EQ(lake.text("dwo_4.opt"),
            "Derived constituent file for segment 4\n\n"
            "    JDAY     D12\n"
            "  32.500    .436\n");
  EXPECT_EQ(lake.text("qwo_3.opt", 4), "  32.500    0.00\n");
  EXPECT_EQ(lake.text("cwo_3.opt", 4), "  32.500    0.00    0.00\n");
  // One entry for each place in the list, so segment 4 comes twice; segment 3, without an outlet,
  // has 0.
  EXPECT_THAT(lake.model.outputs.withdrawal_output_temperatures,
              testing::ElementsAre(43.875, 0, 43.875));

  const std::string elevation = " ELEV OF WITHDRAWAL CENTERLINE:";
  // The elevation is rounded to whole metres, 101.4 to 101 here and 104.6 to 105 below.
  EXPECT_EQ(lake.text("qwo_str1_seg4.opt"), pad_right("STR WITHDRAWAL AT SEG4", 60) + elevation +
                                                "101.     \n\n"
                                                "    JDAY     QWD\n"
                                                "   32.50   6.000\n");
  EXPECT_EQ(lake.text("cwo_wd1_seg4.opt"), pad_right("WITHDRAWAL AT SEG4", 60) + elevation +
                                               "105.     \n\n"
                                               "    JDAY      C1      C2\n"
                                               "   32.50   0.425   0.425\n");
  EXPECT_EQ(lake.text("two_str2_seg4.opt", 3), "    JDAY       T\n   32.50  -99.00\n");
  EXPECT_EQ(lake.text("dwo_wd2_seg4.opt", 3), "    JDAY     D12\n   32.50 -99.000\n");
}

TEST(OutflowFiles, MixOnlyTheWaterThatLeaves) {
  PrintedLake lake;
  lake.scenario.outflow(1, 0, 101);
  lake.scenario.outflow(1, 0, 105);
  lake.scenario.withdrawal(4, 0, 105);
  lake.scenario.model.outputs.withdrawal_output_segments = {4};
  lake.start();

  // The deep outlet lets 6 m3/s out, while the shallow one and the withdrawal take nearly as much
  // in: a mix weighed by the net flow of 0.05 m3/s would be some 120 times too warm.
  Model& model = lake.model;
  model.branches(1).outlets(1).QSTR = 6;
  model.branches(1).outlets(2).QSTR = -5.9;
  model.withdrawals(1).QWD = -0.05;
  // The releases are worked out from the flows set above, so these calls must follow them and come
  // before the step that writes.
  draw_branch_outlets(model, cursors_of_branch(model, 1));
  draw_withdrawal(model, model.withdrawals(1));
  lake.step_to(32.5);

  EXPECT_EQ(lake.text("qwo_4.opt", 4), "  32.500    0.05           -0.05    6.00   -5.90\n");
  // All that leaves comes from the deep outlet.
  const std::string deep = lake.text("two_str1_seg4.opt", 4).substr(8, 8);
  EXPECT_EQ(deep, "   43.17");
  EXPECT_EQ(lake.text("two_4.opt", 4),
            "  32.500" + deep + std::string(8, ' ') + "  -99.00" + deep + "  -99.00\n");
  // Constituent 2 holds 42, 43 and 44 g/m3 in layers 2 to 4 of the dam, as the temperature does
  // with 0.25 deg C more.
  EXPECT_EQ(lake.text("cwo_str1_seg4.opt", 4), "   32.50   0.004  42.923\n");
  // C1 holds a ten-thousandth of C2, so 42.923 becomes 0.0042923.
  EXPECT_EQ(lake.text("cwo_4.opt", 4), "  32.500.429E-02    42.9\n");
}

class OneWithdrawal : public testing::Test {
 protected:
  OneWithdrawal() {
    lake.scenario.simulate(oxygen);
    lake.wanted().derived_output_switch(derived::do_percent_saturation) = true;
    lake.scenario.withdrawal(2, 0, 103);
    lake.scenario.model.outputs.withdrawal_output_segments = {2};
    lake.start();
  }

  Withdrawal& withdrawal() { return lake.model.withdrawals(1); }

  PrintedLake lake;
  // Initialised from lake, so it has to be declared after it.
  const int oxygen = lake.scenario.model.layout.dissolved_oxygen_index;
};

TEST_F(OneWithdrawal, ShowsTheOxygenBelowAWeir) {
  lake.model.grid.altitude_pressure_factor.fill(0.9);
  lake.model.heat.T2(2, 2) = 25;
  lake.model.heat.T2(3, 2) = 15;
  lake.model.constituents.constituent_concentration(2, 2, oxygen) = 4;
  lake.model.constituents.constituent_concentration(3, 2, oxygen) = 2;
  draw(withdrawal(), {2, 3}, 5);
  withdrawal().gas = {true, 3, 1, 1, 2};
  lake.step_to(32.5);

  // At 20 deg C saturation is 0.9 x 9.09 = 8.18, and a fall of 2 m divides the deficit of 5.18 by
  // 1 + 0.38 x 2 x 0.78 x 1.92 = 2.138.
  EXPECT_THAT(lake.text("cwo_2.opt", 4), testing::EndsWith("    5.76\n"));
  // The saturation follows the aerated water: 5.76 / 8.18 = 70.4 %.
  EXPECT_THAT(lake.text("dwo_2.opt", 4), testing::EndsWith("    70.4\n"));
}

TEST_F(OneWithdrawal, FromADrySegmentShowsTheWaterOfTheFirstWetOne) {
  // Segment 2 ends at layer 3, so this zone exists only in segment 3, where layer 4 has 34.25.
  // Once segment 2 is wet again, its own deepest layer counts, with 23.25.
  draw(withdrawal(), {4, 4}, 5);
  lake.model.branches(1).CUS = 3;
  lake.step_to(32.5);
  // In the step that wets the segment again, the zone is still that of its deeper neighbour.
  lake.model.branches(1).CUS = 2;
  lake.step_to(33);

  EXPECT_THAT(lake.text("two_2.opt", 4, 1), testing::StartsWith("  32.500   34.25"));
  EXPECT_THAT(lake.text("two_2.opt", 5, 1), testing::StartsWith("  33.000   23.25"));
}

TEST_F(OneWithdrawal, KeepsItsColumnsForNegativeMeansAndDaysOfFiveDigits) {
  draw(withdrawal(), {2, 2}, 5);
  for (const auto& [day, mean] :
       {std::pair{9999.999, -12.345}, {10000, -0.00436}, {10001, -0.0996}, {10002, -1234.5}}) {
    // The same value in every cell makes the mean equal to it, whatever the weights.
    lake.model.constituents.derived_constituents.slice(derived::TP).fill(mean);
    lake.step_to(day);
  }

  // Each field keeps eight columns. From day 10000 the date gives up a decimal, and a small or
  // large negative mean goes over to an exponent with two digits, leaving no blank between the
  // fields.
  EXPECT_EQ(lake.text("dwo_2.opt", 4),
            "9999.999   -12.3    0.00\n"
            "10000.00-.44E-02    0.00\n"
            "10001.00-.10E+00    0.00\n"
            "10002.00-.12E+04    0.00\n");
}

}  // namespace
}  // namespace pelmaridon
