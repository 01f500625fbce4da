/*
 * Fills a model with known numbers, lets the status window show them, and compares the texts
 * control by control. The first test uses that model as it stands, also for clearing the window,
 * and the second changes a few values to extremes that could make a text unreadable. The others
 * need no model: they check the percentage of the progress bar and the layout of the dialog
 * template.
 */
#include "gui/status_window.hpp"

#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "fixtures/two_pools.hpp"
#include "gui/status_fields.hpp"
#include "gui/status_template.hpp"

namespace pelmaridon {
namespace {

/// No two values are alike, so that a field which shows the wrong one is found out.
Model busy_model() {
  Model model = two_pools::make();
  // Day 123.75 lies 10.5 days into a run of 21, hence a progress of 50 percent. NV of 10 in NIT of
  // 800 gives 1.25. The step on view comes from `step_start_dlt`, not from `DLT`.
  model.time = {.start_day = 113.25,
                .end_day = 134.25,
                .JDAY = 123.75,
                .ELTMJD = 10.5,
                .DLT = 99,
                .step_start_dlt = 12.7,
                .NIT = 800,
                .NV = 10,
                .DLTAV = 45.9,
                .MINDLT = 3.9,
                .JDMIN = 120.25,
                .KMIN = 4,
                .IMIN = 8,
                .KLOC = 3,
                .ILOC = 17};
  model.calendar = {.calendar_year = 2001, .calendar_month = 5, .GDAY = 3};

  Waterbody& lower = model.waterbodies(2);
  lower.waterbody_downstream_branch = 2;
  lower.meteorology = {
      .TAIR = -1.5, .TDEW = -4.25, .wind_speed = 6, .PHI = 3.14159, .CLOUD = 7, .SRON = 310.26};
  lower.waterbody_surface_layer = 6;
  lower.ELKT = 101.239;
  lower.minimum_deviation = -0.35;
  lower.IZMIN = 7;
  // The window takes this and the next value from the last segment of the lower pool, so it is
  // enough to set them there.
  model.heat.ET(two_pools::lower_segments.last) = 8.44;
  // This is shown as 41.9, so the window multiplies it by about 4.19 million.
  model.heat.CSHE(two_pools::lower_segments.last) = 1.0e-5;

  Branch& branch = model.branches(1);
  branch.flows.QIN = 10;
  branch.flows.TIN = 11;
  branch.inputs.QDTR = 12;
  branch.inputs.TDTR = 13;
  branch.flows.outflow.flow = 14;
  // A field lists the branches side by side, whichever waterbody is on view: 10 and 2.5 become
  // "10.00  2.50".
  model.branches(2).flows.QIN = 2.5;
  model.tributaries = List<Tributary>(2, {.QTR = 0.125, .TTR = 15});
  model.withdrawals = List<Withdrawal>(1, {.QWD = 16});
  model.structures.pumps.push_back({}).pump_flow = 17;
  model.structures.spillways.push_back({}).flow = 18;
  model.structures.pipes.push_back({}).flow = -19;
  model.structures.gates.push_back({}).flow = 20;
  return model;
}

std::map<ControlId, std::string> filled_fields(const Dialog& window) {
  std::map<ControlId, std::string> texts;
  for (const auto& [id, control] : window.state()) {
    // Blank controls are left out, so a text in an unexpected control appears as an extra entry in
    // the comparison.
    if (!control.text.empty()) texts[id] = control.text;
  }
  return texts;
}

TEST(StatusWindow, AnUpdateFillsTheFieldsAndClearingSparesThree) {
  Dialog window(status_template());
  update_status_window(window, busy_model(), 2, {"09:08:07", 90, "/lakes/north"});
  // The identifiers are written as numbers, so a changed one fails the test too. Steps are cut,
  // not rounded: 12.7 gives "12" and 45.9 gives "45". A day is split into whole days and hours:
  // 123.75 gives "123" and "18.00".
  const std::map<ControlId, std::string> expected{{1003, "      May 3, 2001"},
                                                  {1002, "123"},
                                                  {1013, "18.00"},
                                                  {1014, "10"},
                                                  {1017, "12.00"},
                                                  {1005, "12"},
                                                  {1007, "(3,17)"},
                                                  {1000, "3"},
                                                  {1001, "(4,8)"},
                                                  {1016, "120"},
                                                  {1015, "6.00"},
                                                  {1008, "45"},
                                                  {1039, "800"},
                                                  {1009, "10"},
                                                  {1049, "1.25"},
                                                  {1010, "-1.50"},
                                                  {1018, "-4.25"},
                                                  {1020, "6.00"},
                                                  {1019, "3.14"},
                                                  {1022, "7.00"},
                                                  {1021, "8.4"},
                                                  {1023, "41.9"},
                                                  {1024, "310.3"},
                                                  {1026, "09:08:07"},
                                                  {1029, "6"},
                                                  {1012, "101.24"},
                                                  {1011, "-0.35"},
                                                  {1028, "7"},
                                                  {1034, "10.00  2.50"},
                                                  {1033, "11.00  0.00"},
                                                  {1032, "12.00  0.00"},
                                                  {1030, "13.00  0.00"},
                                                  {1031, "0.125  0.125"},
                                                  {1035, "15.00  15.00"},
                                                  {1037, "14.00  0.00"},
                                                  {1046, "16.00"},
                                                  {1056, "17.00"},
                                                  {1055, "18.00"},
                                                  {1058, "-19.00"},
                                                  {1047, "20.00"},
                                                  {1054, "/lakes/north"},
                                                  {1052, "1.50"}};
  EXPECT_EQ(filled_fields(window), expected);
  EXPECT_EQ(window.state().at(field::progress).position, 50);

  window.set_text(field::start_time, "09:00:00");
  show_run_end(window, "The end   ", false);
  clear_status_window(window);
  // Clearing leaves the start time, the status without its trailing blanks, and control 1052,
  // which shows the 90 passed to the update as 1.50.
  const std::map<ControlId, std::string> kept{
      {1025, "09:00:00"}, {1038, "The end"}, {1052, "1.50"}};
  EXPECT_EQ(filled_fields(window), kept);
  EXPECT_EQ(window.state().at(field::progress).position, 0);
}

TEST(StatusWindow, ShortStepsNoStepsAndLongListsStayReadable) {
  Model model = busy_model();
  // Cut to a whole number, as 3.9 is cut to "3", this would read "0"; a step this short gets three
  // decimals instead.
  model.time.MINDLT = 0.25;
  // The percentage would be a division by zero here, and the field has to show 0.00 all the same.
  model.time.NIT = 0;
  // 300 entries of at least 4 characters with 2 blanks between them make 300 * 4 + 299 * 2 = 1798,
  // but the text ends at 1000.
  model.tributaries = List<Tributary>(300);
  model.structures.gates.clear();
  Dialog window(status_template());
  update_status_window(window, model, 2, {});

  const DialogState state = window.state();
  EXPECT_EQ(state.at(field::minimum_step).text, "0.250");
  EXPECT_EQ(state.at(field::violation_percent).text, "0.00");
  EXPECT_EQ(state.at(field::tributary_temperature).text.size(), 1000U);
  EXPECT_EQ(state.at(field::gate_flow).text, "");
}

TEST(StatusWindow, ProgressStaysOnItsBar) {
  // 9.99 of 10 days is 99.9 percent, which is cut to 99, so the bar is not full before the end.
  EXPECT_EQ(progress_percent({.start_day = 10, .end_day = 20, .JDAY = 19.99}), 99);
  EXPECT_EQ(progress_percent({.start_day = 10, .end_day = 20, .JDAY = 20}), 100);
  // The day can lie past the end: 0.01 of 0.001 days would be 1000 percent.
  EXPECT_EQ(progress_percent({.start_day = 10, .end_day = 10.001, .JDAY = 10.01}), 100);
  EXPECT_EQ(progress_percent({.start_day = 10, .end_day = 20, .JDAY = 5}), 0);
  // A run of no length has no percentage to compute, and the bar stays at 0 even though the day is
  // past the end.
  EXPECT_EQ(progress_percent({.start_day = 10, .end_day = 10, .JDAY = 10.01}), 0);
}

TEST(StatusTemplate, NoControlCoversAnotherOrSharesItsIdentifier) {
  const DialogTemplate layout = status_template();
  ASSERT_EQ(layout.controls.size(), 127U);
  const auto overlap = [](const Box& a, const Box& b) {
    // The comparisons are strict, so boxes that only touch do not overlap, such as one from 0 to
    // 10 and one that begins at 10.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
  };
  // The dialog's own identifier goes in first, so no control may use it either.
  std::set<ControlId> ids{layout.id};
  for (const Control& control : layout.controls) {
    EXPECT_TRUE(control.id == no_id || ids.insert(control.id).second) << control.id;
    if (control.kind == Control::Kind::group_box) continue;
    for (const Control& other : layout.controls) {
      // Addresses within one list rise with the position, so each pair is tested once and no
      // control against itself. Group boxes are left out because they may surround other controls.
      if (&other >= &control || other.kind == Control::Kind::group_box) continue;
      EXPECT_FALSE(overlap(control.box, other.box))
          << control.id << control.caption << " and " << other.id << other.caption;
    }
  }
}

}  // namespace
}  // namespace pelmaridon
