/*
 * Checks how a blending group shares its release among outlets at different temperatures. Most
 * tests set up a Dam, add outlets, write a group into the control file with start, take a step,
 * and then compare the outlets' flows and the pending warnings. The Dam's layers differ by one
 * degree each, so an outlet's elevation fixes its temperature and the expected shares can be
 * worked out by hand. Outlets have to be added before start, because the file refers to them by
 * number. Later tests change the water itself, to reach ties, wide withdrawal zones, swinging
 * shares and outlets that fall dry.
 */
#include <numeric>
#include <random>

#include <gmock/gmock.h>

#include "dam.hpp"
#include "withdrawal/zone_outflow.hpp"

namespace pelmaridon {
namespace {

using ::testing::DoubleNear;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::Pointwise;
using ::testing::StartsWith;

/// An outlet that draws water of one temperature, from 11 to 19 deg C.
struct Member {
  // Sets the elevation. It is the true temperature only while the Dam's own layering is in place.
  int temperature = 0;
  // -1 keeps the outlet out of the blending, so that it releases its own input. From 0 upwards,
  // the lowest number present forms set one and the next set two; a third gets nothing.
  int priority = 0;
  // A fraction of the blended flow if positive, a flow in m3/s if negative: 0.1 of 10 m3/s is 1,
  // and -4 is 4.
  double minimum = 0;
  // In m3/s; 0 sets no limit.
  double maximum = 0;
  double input = 0;  ///< the first outlet's series brings what is missing to 10 m3/s
};

// Adds the members as narrow outlets, brings their total input to 10 m3/s, and takes one step with
// them as the one group.
void blend(Dam& dam, const std::vector<Member>& members, double target, bool even_split = false) {
  GroupLines group{.target = target, .even_split = even_split};
  for (const Member& member : members) {
    // Puts the outlet in the middle of the layer with that temperature: 19 gives 8.5 m, in the
    // layer from 8 to 9 m.
    dam.add_narrow_outlet(member.temperature - 10.5, member.input);
    // The count after the addition is the number of the outlet just added.
    group.outlets.push_back(
        {dam.model.branches(1).structure_count, member.priority, member.minimum, member.maximum});
  }
  const std::vector<double> inputs = dam.flows();
  // Inputs of 0, 0 and 5 leave 5 for the first outlet. The group shares out the total, so it does
  // not matter which blended outlet brings it.
  dam.outlet(1).input_flow += 10 - std::accumulate(inputs.begin(), inputs.end(), 0.0);
  dam.start({.groups = {group}});
  dam.step();
}

// Two cases by hand. In "between", 2.5 at 19 and 7.5 at 11 deg C carry 47.5 + 82.5 = 130, which is
// 10 times the target of 13. In "making up for a nonblended outlet", the third is cut from 5 to
// its maximum of 2; the other 8 must then bring 150 - 38 = 112, which 3 at 19 and 5 at 11 do.
TEST(Blending, SharesTenCubicMetresAsTheMixingRuleAndTheLimitsAllow) {
  const std::string may_decrease =
      "Warning-- Total release flow rate may be decreased to comply with maximum flow criteria for "
      "structures in group 1 at day 100.000";
  // One row of the table. A row that gives no warnings expects that there are none.
  struct Case {
    const char* name;
    double target;
    std::vector<Member> members;
    // In the order of the members, in m3/s.
    std::vector<double> flows;
    std::vector<std::string> warnings;
    bool even_split = false;
  };
  // Minima that add up to more than the whole are cut from set two first. With 0.7 in set one and
  // 0.4 and 0.2 in set two, 0.3 is left for set two and is divided 2 to 1, hence 7, 2 and 1.
  // Minima of 0.9 and 0.6 within set one leave nothing for set two and are scaled to 6 and 4.
  const Case cases[] = {
      {"between", 13, {{19}, {11}}, {2.5, 7.5}},
      {"target too warm", 25, {{11}, {19, 0, 0.1}}, {0, 10}},
      {"target too cold", 5, {{19, 0, 0.1}, {11}}, {1, 9}},
      {"a minimum as a flow", 5, {{11}, {19, 1, -4}}, {6, 4}},
      {"a minimum above the maximum", 5, {{19, 0, 1.5, 2}, {11}}, {2, 8}},
      {"a maximum in set one", 19, {{19, 0, 0, 6}, {11}}, {6, 4}},
      {"a maximum in set two", 11, {{19}, {11, 0, 0, 6}}, {4, 6}},
      {"maxima that just suffice", 13, {{19, 0, 0, 3}, {11, 0, 0, 7}}, {3, 7}},
      {"maxima that do not", 13, {{19, 0, 0, 3}, {11, 0, 0, 4}}, {3, 4}, {may_decrease}},
      {"alike and on target", 15, {{15, 0, 0.2}, {15}}, {6, 4}},
      {"alike, but one preferred", 15, {{15, 3, 0.2}, {15, 2}}, {2, 8}},
      {"a third priority", 11, {{19, 0}, {15, 1}, {11, 2, 0.5}}, {0, 10, 0}},
      {"making up for a nonblended outlet", 15, {{19}, {11}, {19, -1, 0, 2, 5}}, {3, 5, 2}},
      {"minima of set two give way", 19, {{19, 0, 0.7}, {11, 1, 0.4}, {12, 1, 0.2}}, {7, 2, 1}},
      {"then those of set one", 11, {{19, 0, 0.9}, {17, 0, 0.6}, {11, 1, 0.4}}, {6, 4, 0}},
      {"set one splits evenly", 14.5, {{19, 0}, {17, 0}, {11, 1}}, {2.5, 2.5, 5}},
      {"and passes on what is too much",
       25,
       {{19, 0, 0, 1}, {18, 0, 0, 4}, {17, 0}, {11, 1}},
       {1, 4, 5, 0}},
      {"past one that is full at its minimum",
       15,
       {{19, 0}, {11, 1, 0, 1}, {11, 1, -1, 1}, {11, 1}},
       {5, 1, 1, 3}},
      {"the coldest of set two cools", 15, {{19, 0}, {17, 1}, {11, 1}, {13, 1}}, {5, 0, 5, 0}},
      {"the warmest of set two warms", 15, {{11, 0}, {17, 1}, {19, 1}, {13, 1}}, {5, 0, 5, 0}},
      {"set two splits evenly", 15.5, {{19, 0}, {11, 1}, {13, 1}}, {5, 2.5, 2.5}, {}, true},
      {"the middle keeps its minimum", 15, {{15, 0, 0.2}, {11}, {19}}, {2, 4, 4}},
      {"or takes what the ends cannot",
       15,
       {{15, 0, 0, 1}, {11, 0, 0, 2}, {19, 0, 0, 2}, {14}},
       {1, 2, 2, 5}},
      {"or all that it can",
       15,
       {{15, 0, 0, 1}, {11, 0, 0, 2}, {19, 0, 0, 2}},
       {1, 2, 2},
       {"Warning-- Maximum flows for outlets exceeded for group 1 at day 100.000", may_decrease}},
      {"three at one elevation", 15, {{15}, {15, 0, 0.2}, {15}}, {4, 2, 4}},
      {"one blended outlet", 11, {{19}, {11, -1, 0, 0, 3}}, {7, 3}},
      {"one that is too small",
       11,
       {{11, -1, 0, 0, 3}, {19, 0, 0, 5, 7}},
       {3, 5},
       {"Warning-- Total release flow rate decreased to comply with maximum flow criterion for "
        "structure 2 in group 1 at day 100.000"}},
      {"none blended",
       11,
       {{19, -1}, {11, -1, 0, 0, 3}},
       {7, 3},
       {"Warning-- Only nonblended outlets present in group 1 at day 100.000"}},
      {"nothing left to blend", 11, {{19, -1}, {11, 0, 0.5}, {12, 1, 0.5}}, {10, 0, 0}},
  };
  for (const Case& c : cases) {
    // A new Dam for each case, so that no flows or warnings carry over.
    Dam dam;
    blend(dam, c.members, c.target, c.even_split);
    EXPECT_THAT(dam.flows(), Pointwise(DoubleNear(1e-12), c.flows)) << c.name;
    // The whole list has to match, so an unexpected warning fails the case too.
    EXPECT_THAT(dam.model.warnings.pending(), ElementsAreArray(c.warnings)) << c.name;
  }
}

// Draws groups at random and checks what holds for any of them, without knowing the right shares.
TEST(Blending, NoGroupCreatesWaterOrLosesAnyWithoutAWarning) {
  // The fixed seed repeats the same 500 groups in each run, so the trial number in a failure
  // message is enough to find the group again.
  std::mt19937 random(7);
  // A value listed twice is drawn twice as often: priority 0 comes up in about two of five draws.
  const auto pick = [&random](std::initializer_list<double> values) {
    return *(values.begin() + random() % values.size());
  };
  for (int trial = 0; trial < 500; ++trial) {
    // From 2 to 10 members, the sizes that the control file accepts.
    std::vector<Member> members(2 + random() % 9);
    for (Member& member : members) {
      // The braces evaluate the draws from left to right, which keeps the sequence fixed. Inputs
      // of 0 or 1 for at most ten members add up to no more than 10, so what blend adds to the
      // first is not negative.
      member = {static_cast<int>(pick({11, 13, 15, 19})), static_cast<int>(pick({-1, 0, 0, 1, 2})),
                pick({0, 0, 0, 0.05, 0.6, -1}), pick({0, 0, 0.5, 3}), pick({0, 1})};
    }
    Dam dam;
    // Targets of 5 and 25 lie outside the water's range of 11 to 19 and so push the flow to one
    // end.
    blend(dam, members, pick({5, 12, 15, 18, 25}), trial % 2 == 0);

    const std::vector<double> flows = dam.flows();
    for (const double flow : flows) EXPECT_GE(flow, -1e-12) << trial;
    const double release = std::accumulate(flows.begin(), flows.end(), 0.0);
    EXPECT_LT(release, 10 + 1e-12) << trial;
    // Limits may keep the group from releasing all 10, but then it has to say so.
    if (dam.model.warnings.pending().empty()) {
      EXPECT_NEAR(release, 10, 1e-9) << trial;
    }
  }
}

// The two outlets draw water of the same 12 deg C, so temperature cannot rank them and elevation
// has to.
TEST(Blending, OfTwoOutletsInMixedWaterTheHigherCountsAsTheWarmer) {
  for (const auto& [target, upper_flow] : {std::pair{20.0, 10.0}, {5.0, 0.0}}) {
    for (const int priority : {0, 1}) {  // two ends of one set, or two members of set two
      Dam dam;
      dam.model.heat.T2.fill(12.0);
      // The first member's own layer becomes 4 for a target of 20 and 19 for a target of 5, so
      // that it is no help towards either.
      dam.model.heat.T2(Dam::layer_at(4.5), Dam::segment) = 24.0 - target;  // the wrong way
      blend(dam, {{15}, {11, priority}, {19, priority}}, target);
      // A target above 12 sends all 10 to the upper outlet, one below 12 sends all to the lower.
      EXPECT_THAT(dam.flows(), ElementsAre(0, 10 - upper_flow, upper_flow)) << priority;
    }
  }
}

// These outlets are not narrow: the layers they draw from depend on their flows, and so the
// temperature that the shares are based on changes with the shares.
TEST(Blending, IteratesUntilTheZonesOfItsOwnFlowsGiveTheTarget) {
  Dam dam;
  dam.add_outlet(8.5, 3);
  dam.add_outlet(1.5, 0);
  dam.start({.tolerance = 1e-4, .groups = {{.target = 16.5, .outlets = {{1}, {2}}}}});
  dam.step();

  double heat = 0;
  for (OutletStructure& outlet : dam.model.branches(1).outlets) {
    // Works out the release temperatures afresh from the final flows, so the check does not lean
    // on values left by the iteration.
    structure_zone_outflow(dam.model, 1, outlet);
    heat += outlet.QSTR * outlet.release.temperature;
  }
  EXPECT_LT(dam.outlet(1).release.temperature, 18.5);  // well under the 19 of its own layer
  // Heat over the total flow of 3 is the mixed temperature.
  EXPECT_NEAR(heat / 3, 16.5, 1e-3);
  EXPECT_THAT(dam.model.warnings.pending(), IsEmpty());
}

TEST(Blending, SharesThatSwingToAndFroEndInTheMiddle) {
  // In water of one density a flowing outlet draws on all its layers, an idle one sees only its
  // own.
  Dam dam;
  dam.model.heat.T2.fill(6.0);
  // The wide outlet at 6.5 m has its own layer, 5, at 1 deg C; the narrow one at 2.5 m has layer 9
  // at 5. Idle, the first looks colder and gets everything. Flowing, it draws mostly water of 6
  // (about 5.4 if ten layers count alike), so the second looks colder and gets everything. The
  // first is then idle again.
  dam.model.heat.T2(5, Dam::segment) = 1.0;
  dam.model.heat.T2(9, Dam::segment) = 5.0;
  dam.add_outlet(6.5, 1000);
  dam.add_narrow_outlet(2.5, 0);
  dam.start({.groups = {{.target = 0, .outlets = {{1}, {2}}}}});
  dam.step();
  EXPECT_THAT(dam.model.warnings.pending(),
              ElementsAre(StartsWith("Flow fraction calculations not converging at day 100.000  "
                                     "Current: 1.0000 Last: 0.0000 Next-to-last: 1.0000")));
  // Halfway between the shares 1 and 0 of 1000 m3/s.
  EXPECT_THAT(dam.flows(), ElementsAre(500, 500));
}

TEST(Blending, EachGroupThatDoesNotSettleIsWarnedOfOnceByItself) {
  // Two groups alike, each swinging as the one above.
  Dam dam;
  dam.model.heat.T2.fill(6.0);
  dam.model.heat.T2(5, Dam::segment) = 1.0;
  dam.model.heat.T2(9, Dam::segment) = 5.0;
  // Outlets 1 and 2 go to the first group, 3 and 4 to the second.
  for (int group = 1; group <= 2; ++group) {
    dam.add_outlet(6.5, 1000);
    dam.add_narrow_outlet(2.5, 0);
  }
  dam.start(
      {.groups = {{.target = 0, .outlets = {{1}, {2}}}, {.target = 0, .outlets = {{3}, {4}}}}});
  dam.step();
  EXPECT_THAT(dam.model.warnings.pending(),
              ElementsAre(StartsWith("Flow fraction calculations not converging at day 100.000"),
                          StartsWith("Flow fraction calculations not converging at day 100.000")));
  // Clears the pending text but not the record of what was warned of. The step at 100.5 is
  // therefore only counted, and the summary gives two times for each group.
  dam.model.warnings.clear();
  dam.step(100.5);
  dam.model.warnings.summarise_repeats();
  EXPECT_THAT(dam.model.warnings.pending(),
              ElementsAre("Flow fraction calculations not converging in group 1: 2 times from day "
                          "100.000 to day 100.500",
                          "Flow fraction calculations not converging in group 2: 2 times from day "
                          "100.000 to day 100.500"));
}

// The surface is at 9.3 m, and the head is the depth of the outlet below it. A float depth of 2
// gives 7.3 m. The case at its limits has a head of exactly 0.1 and still flows, so both limits
// are inclusive.
TEST(Blending, OutletsFloatSkimOrAreShutByTheirHeads) {
  struct Case {
    const char* name;
    double elevation;
    GroupLines::Outlet rules;
    bool above_surface;
    double placed_at;
    double flow;
  };
  const Case cases[] = {
      {"in the air", 9.5, {}, false, 9.5, 0},
      {"skimming", 9.5, {}, true, 9.3, 1},
      {"skimming without head", 9.5, {.minimum_head = 0.1}, true, 9.3, 0},
      {"floating", 9.5, {.float_depth = 2}, false, 7.3, 1},
      {"floating at its limits",
       0,
       {.float_depth = 0.1, .minimum_head = 0.1, .maximum_head = 0.1},
       false,
       9.2,
       1},
      {"within its heads", 7.3, {.minimum_head = 1.9, .maximum_head = 2.1}, false, 7.3, 1},
      {"too shallow", 7.3, {.minimum_head = 2.1}, false, 7.3, 0},
      {"too deep", 7.3, {.maximum_head = 1.9}, false, 7.3, 0},
  };
  // A copy, because the outlet number is filled in below.
  for (Case c : cases) {
    Dam dam;
    two_pools::set_level(dam.model, 1, 9.3);
    dam.add_outlet(c.elevation, 0);
    dam.add_narrow_outlet(0.5, 1);
    c.rules.number = 1;
    // No water is as warm as 30 deg C, so the upper outlet gets the whole 1 m3/s whenever it may
    // be used, and the lower one gets it otherwise.
    dam.start(
        {.groups = {{.target = 30, .above_surface = c.above_surface, .outlets = {c.rules, {2}}}}});
    dam.step();
    EXPECT_NEAR(dam.outlet(1).structure_elevation, c.placed_at, 1e-12) << c.name;
    EXPECT_THAT(dam.flows(), ElementsAre(c.flow, 1 - c.flow)) << c.name;
  }
}

// Both outlets are above 9.5 m at first. At 9.7 m only the one at 9.6 m is under water, and it
// takes the inputs of both.
TEST(Blending, AGroupInTheAirReleasesNothingUntilTheWaterReturns) {
  Dam dam;
  dam.add_outlet(9.8, 1);
  dam.add_outlet(9.6, 1);
  two_pools::set_level(dam.model, 1, 9.5);
  dam.start({.groups = {{.outlets = {{1}, {2}}}}});
  dam.step();
  EXPECT_THAT(dam.flows(), ElementsAre(0, 0));
  EXPECT_THAT(dam.model.warnings.pending(),
              ElementsAre("Warning-- All outlets dry or unusable for group 1 at day 100.000"));

  two_pools::set_level(dam.model, 1, 9.7);
  dam.step(101);
  EXPECT_THAT(dam.flows(), ElementsAre(0, 2));
}

// Segment 2 is dry, with CUS at 3, and its level and temperatures are set to 0. The expected flows
// need 19 deg C at 8.5 m, as in the segments with water: (17 - 11) / (19 - 11) = 0.75 of 4e-9 is
// 3e-9. Branch 77 does no harm, since a group of type WD does not use it.
TEST(Blending, AWithdrawalInADrySegmentIsJudgedWhereItDraws) {
  Dam dam(2);
  dam.place_withdrawal(1, 2, 8.5, 1e-9);
  dam.place_withdrawal(2, 4, 0.5, 3e-9);
  dam.model.branches(1).CUS = 3;
  dam.model.surface.ELWS(2) = 0;
  dam.model.heat.T2.slice(2).fill(0.0);
  dam.start({.groups = {{.type = "WD", .branch = 77, .target = 17, .outlets = {{1}, {2}}}}});
  dam.step();
  EXPECT_NEAR(dam.model.withdrawals(1).QWD, 3e-9, 1e-15);
  EXPECT_NEAR(dam.model.withdrawals(2).QWD, 1e-9, 1e-15);
}

}  // namespace
}  // namespace pelmaridon
