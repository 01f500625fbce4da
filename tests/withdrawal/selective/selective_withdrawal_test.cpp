/*
 * Checks when the controls act and what they hold between two updates. The clock tests use a group
 * that leaves a warning at each update, step through the days by halves and list those with a
 * warning, while row_days gives the output clock. The step tests follow flows and elevations over
 * chosen days. Together they cover the start and end of a group's period, later years, restarts
 * and targets read from a series.
 */
#include <gmock/gmock.h>

#include "dam.hpp"
#include "fixtures/error_message.hpp"

namespace pelmaridon {
namespace {

using ::testing::DoubleNear;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Pointwise;

/// Two outlets that are not blended, so that each update leaves a warning.
GroupLines noisy_group(Dam& dam, bool yearly, double start, double end) {
  // Adds its outlets to the Dam, so it has to be called before start reads the file. The flow
  // matters as well: without a release there is no update and no warning.
  dam.add_outlet(8.5, 1);
  dam.add_outlet(0.5, 1);
  // The second of the two just added: a first group gets outlets 1 and 2, a second one 3 and 4.
  const int last = dam.model.branches(1).structure_count;
  return {.yearly = yearly, .start = start, .end = end, .outlets = {{last - 1, -1}, {last, -1}}};
}

/// The days of the steps, half a day apart, in which some group is updated.
std::vector<double> update_days(Dam& dam, int first_day, int last_day) {
  std::vector<double> days;
  // Counted in whole half days, so the days are exact and can be compared for equality.
  for (const int half_days : Range{2 * first_day, 2 * last_day}) {
    dam.step(0.5 * half_days);
    if (!dam.model.warnings.pending().empty()) days.push_back(0.5 * half_days);
    // A warning that came before would only be counted: without the record of it, every update
    // writes its own.
    dam.model.warnings = {};
  }
  return days;
}

// The first group starts at 103.5 and sets the next update to 113.5. The second starts at 113.7,
// which the step at 114 is the first to see; it acts then instead of at 123.5, and the next
// follows at 124. The rows keep to 12 days from day 100.
TEST(SelectiveClocks, TheStartOfAGroupBringsTheUpdatesForward) {
  Dam dam;
  dam.start({.output_interval = 12,
             .blending_interval = 10,
             .groups = {noisy_group(dam, false, 103.5, 200), noisy_group(dam, false, 113.7, 200)}});
  EXPECT_THAT(update_days(dam, 100, 130), ElementsAre(103.5, 113.5, 114, 124));
  EXPECT_THAT(dam.row_days, ElementsAre(100, 112, 124));
}

// Day 150 comes again at 365 + 150 = 515 and at 880, and 40 days later there is a second update.
// The one after that would fall beyond day 200.
TEST(SelectiveClocks, YearlyGroupsKeepTheirIntervalInLaterYears) {
  struct Case {
    double start;
    double end;
    std::vector<double> days;
  };
  const Case cases[] = {
      {150, 200, {150, 190, 515, 555, 880}},
      {1, 50, {366, 406, 731, 771}},
  };
  for (const Case& c : cases) {
    Dam dam;
    dam.start({.blending_interval = 40, .groups = {noisy_group(dam, true, c.start, c.end)}});
    EXPECT_EQ(update_days(dam, 100, 900), c.days);
  }

  // This period covers the whole year, so the new year is no new start and the interval of 150
  // runs on through it.
  Dam dam;
  dam.start({.blending_interval = 150, .groups = {noisy_group(dam, true, 0, 367)}});
  EXPECT_THAT(update_days(dam, 100, 600), ElementsAre(100, 250, 400, 550));
}

// The simulation began on day 100 and is taken up on day 135. After acting at once, the clocks
// return to the days counted from 100: 140 and 150 for the updates, 136, 140 and so on for the
// rows.
TEST(SelectiveClocks, ARestartWithoutThemActsAtOnceAndIsThenInStep) {
  Dam dam;
  dam.set_day(135);
  dam.start(
      {.output_interval = 4, .blending_interval = 10, .groups = {noisy_group(dam, false, 0, 200)}});
  EXPECT_THAT(update_days(dam, 135, 150), ElementsAre(135, 140, 150));
  EXPECT_THAT(dam.row_days, ElementsAre(135, 136, 140, 144, 148));
}

TEST(SelectiveClocks, AGroupThatIsNewAtARestartDoesNotWaitForTheRestoredClock) {
  for (const bool is_new : {false, true}) {
    Dam dam;
    dam.set_day(135);
    // The restored clocks are next due on day 142.
    dam.model.selective = {142, 142, 142, true};
    const GroupLines group = noisy_group(dam, false, 0, 200);
    // Outlet 1 exists only since the call above. A fraction of 0 marks a group that has not shared
    // out anything yet; it acts on day 135, and the clock still keeps day 142.
    dam.outlet(1).control.blend_fraction = is_new ? 0 : 1;
    dam.start({.blending_interval = 10, .groups = {group}});
    EXPECT_EQ(update_days(dam, 135, 150),
              (is_new ? std::vector{135.0, 142.0} : std::vector{142.0}));
  }
}

TEST(SelectiveStep, FractionsFollowTheInputBetweenUpdatesAndLetGoAtTheEnd) {
  Dam dam;
  dam.add_outlet(0.5, 8e-9);
  dam.add_outlet(0.5, 0);
  // The outlet floats at 10 - 1.5 = 8.5 m, in water of 19 deg C, the other draws at 11. A target
  // of 13 gives it (13 - 11) / (19 - 11) = 0.25 of the flow.
  dam.start({.blending_interval = 10,
             .groups = {
                 {.end = 115, .target = 13, .outlets = {{.number = 1, .float_depth = 1.5}, {2}}}}});
  const auto expect = [&](double day, const std::vector<double>& flows, double elevation) {
    dam.step(day);
    EXPECT_THAT(dam.flows(), Pointwise(DoubleNear(1e-14), flows)) << day;
    EXPECT_EQ(dam.outlet(1).structure_elevation, elevation) << day;
  };
  expect(100, {2e-9, 6e-9}, 8.5);
  // An update would now move the outlet to 8.0 m, so an elevation of 8.5 shows that none took
  // place.
  two_pools::set_level(dam.model, 1, 9.5);
  dam.outlet(1).input_flow = 0;
  expect(110, {0, 0}, 8.5);  // no update without a release
  dam.outlet(2).input_flow = 4e-9;
  expect(111, {1e-9, 3e-9}, 8.5);
  // The period is over: flows are the inputs again and the outlet is back at its card elevation.
  expect(115, {0, 4e-9}, 0.5);
}

TEST(SelectiveStep, ADynamicTargetChangesAtTheFirstUpdateAfterItsDate) {
  Dam dam;
  // With 8 m3/s between 19 and 11 deg C, the warm flow in m3/s is the target less 11.
  dam.add_narrow_outlet(8.5, 8);
  dam.add_narrow_outlet(0.5, 0);
  // The number in the name is that of the group, here the second.
  dam.files.write("dynsplit_selective2.npt",
                  "\n\n\n   104.0    12.0\n   105.0    18.0\n   107.0    13.0\n   125.0    14.0\n");
  dam.start({.blending_interval = 10,
             .groups = {{.end = 1, .outlets = {{1}, {2}}},
                        {.start = 1, .target = 19, .dynamic = true, .outlets = {{1}, {2}}}}});
  // On day 100 the first value, 12, holds already, and not the 19 of the card. The 18 of day 105
  // passes between two updates unseen, and the 13 of day 107 takes effect on day 110.
  for (const auto& [day, warm_flow] : {std::pair{100, 1.0}, {109, 1.0}, {110, 2.0}, {120, 2.0}}) {
    dam.step(day);
    EXPECT_NEAR(dam.outlet(1).QSTR, warm_flow, 1e-12) << day;
  }
  EXPECT_THAT(error_message([&] { dam.step(130); }),
              HasSubstr("dynsplit_selective2.npt, line 8: the series ends at day 125"));
}

}  // namespace
}  // namespace pelmaridon
