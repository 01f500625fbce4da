// The outputs show the model's state, all of them the same one, and have no effect on it.

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "fixtures/output_dates.hpp"
#include "fixtures/paths.hpp"
#include "fixtures/scenario.hpp"
#include "fixtures/whole_run.hpp"
#include "model/kinetic_flux_names.hpp"
#include "setup/read_model_setup.hpp"
#include "support/text.hpp"

namespace pelmaridon {
namespace {

using testing::HasSubstr;

/// The line that lies `offset` lines under the last one that contains `part`.
std::string line_under(const Scenario& s, const std::string& name, const std::string& part,
                       int offset) {
  const std::vector<std::string> lines = s.files().read_lines(name);
  const auto has_part = [&](const std::string& line) { return line.find(part) != line.npos; };
  // The search runs from the end, so earlier blocks with the same heading are passed over. The
  // reverse iterator becomes an index as rend - found - 1: with ten lines and the last match at
  // index 6, rend - found is 7. A negative offset looks above the match, and at() throws if the
  // sum falls outside the file.
  const auto found = std::find_if(lines.rbegin(), lines.rend(), has_part);
  return lines.at(lines.rend() - found - 1 + offset);
}

std::string last_line(const Scenario& s, const std::string& name) {
  return s.files().read_lines(name).back();
}

/// The number in the `width` columns from `first` on.
double number(const std::string& line, int first, int width) {
  // Both column bounds are inclusive, so a call with 9 and 8 reads columns 9 to 16. stod skips
  // leading blanks and throws if no number follows.
  return std::stod(std::string(columns(line, first, first + width - 1)));
}

/// A warm front with a tracer runs into two equal basins, whose contours differ in their layout.
Scenario front_in_two_basins() {
  const Basin basin{.segments = 1, .length = 200, .width = 20, .layers = 3};
  Scenario s({basin, basin});
  s.simulate(1, 0.01);
  // With this scale a file shows either 1000 C or C itself, so a file that treats the scale
  // differently is off by a factor of 1000.
  s.model.labels.constituents(1).output_scale = 1000;
  for (const int n : {1, 2}) {
    s.stratify(n, {12, 9, 6});
    s.inflow(n, 2, 25, {{1, 0.05}});
    Withdrawal& intake = s.withdrawal(s.last_segment(n), 2, 1.5);
    // The intake draws from layer 3 alone, so the outflow has the temperature and concentration of
    // cell (3, 2), with which the test compares every file.
    intake.withdrawal_top_layer = intake.withdrawal_bottom_layer = 3;
  }
  WaterbodyOutputs& first = s.model.waterbodies(1).outputs;
  first.snapshot.segments = first.profile.segments = first.spreadsheet.segments = {2};
  first.hydro_output_switch(4) = first.constituent_output_switch(1) = true;
  s.model.waterbodies(2).outputs.contour_point_layout_on = true;
  GlobalOutputSchedules& all = s.model.outputs;
  all.time_series_segments = all.aux_output_segments = all.withdrawal_output_segments = {2};
  all.time_series_depths = {-3};
  // The dates start at day 1.02 and lie 100 days apart, so none but the first falls within this
  // short run.
  switch_on_all_outputs(s.model, 1.02, 100);
  return s;
}

TEST(OneState, IsShownByEveryFileOfAStep) {
  const Scenario s = front_in_two_basins();
  Simulation run(s.finish(), s.directory());
  const Model& model = run.model();
  // The run halts one step short of the output, so that the values before and after the step that
  // writes it can both be taken from the model.
  run_steps(run, 28);
  const double T_before = model.heat.T2(3, 2);
  const double C_before = model.constituents.constituent_concentration(3, 2, 1);
  run.step();
  run.close_outputs();
  const double T = model.heat.T2(3, 2);
  const double C = model.constituents.constituent_concentration(3, 2, 1);
  // The step has to change the cell by more than the checks below forgive. The loosest one for
  // temperature allows 5e-3 against a change of 0.02, and cwo_2.opt allows 5e-5 against 1e-4.
  ASSERT_GT(std::abs(T - T_before), 0.02) << "a file that lags by a step has to show";
  ASSERT_GT(std::abs(C - C_before), 1e-4);

  const std::string series = last_line(s, "time_series_1_seg2.opt");
  // This contour belongs to the second basin, yet it is checked against the cell of the first: the
  // two have the same shape, stratification, inflow and intake, so their cells agree.
  const std::string point = line_under(s, "contour_2.opt", "ZONE", 3);
  // The tolerances allow for the rounding in print: 5e-4 is half a unit of the third decimal, 5e-3
  // half a unit of the second.
  EXPECT_NEAR(number(line_under(s, "snapshot_1.opt", "H4 ", 4), 14, 10), T, 5e-4);
  EXPECT_NEAR(number(line_under(s, "profile_1.opt", "TEMP", 1), 11, 10), T, 5e-3);
  EXPECT_NEAR(number(line_under(s, "spreadsheet_1.opt", "Temperature", -1), 69, 10), T, 5e-3);
  EXPECT_NEAR(number(line_under(s, "contour_1.opt", "Temperature", 1), 16, 13), T, 5e-5);
  EXPECT_NEAR(number(point, 57, 13), T, 5e-5);
  EXPECT_NEAR(number(series, 31, 10), T, 5e-3);
  EXPECT_NEAR(number(line_under(s, "water_column_1.opt", "Jday99", 2), 25, 8), T, 5e-3);
  EXPECT_NEAR(number(last_line(s, "two_2.opt"), 9, 8), T, 5e-3);

  EXPECT_NEAR(number(line_under(s, "snapshot_1.opt", "C1, ", 4), 14, 10), 1000 * C, 5e-4);
  EXPECT_NEAR(number(line_under(s, "profile_1.opt", "C1 ", 1), 16, 13), 1000 * C, 5e-5);
  EXPECT_NEAR(number(line_under(s, "spreadsheet_1.opt", "C1 ", -1), 69, 10), 1000 * C, 5e-4);
  EXPECT_NEAR(number(line_under(s, "contour_1.opt", "C1, ", 1), 16, 13), 1000 * C, 5e-5);
  EXPECT_NEAR(number(series, 111, 10), 1000 * C, 5e-4);
  // The contour in points and the outflow file show C without the output scale, unlike the five
  // files above.
  EXPECT_NEAR(number(point, 99, 13), C, 5e-8);
  EXPECT_NEAR(number(last_line(s, "cwo_2.opt"), 9, 8), C, 5e-5);
}

/// Takes from a model all that only serves its outputs. The pH stays, as it switches chemistry on.
void silence(Model& model) {
  for (Waterbody& waterbody : model.waterbodies) {
    WaterbodyOutputs& outputs = waterbody.outputs;
    outputs.snapshot.on = outputs.profile.on = outputs.spreadsheet.on = outputs.vector.on = false;
    outputs.contour.on = outputs.kinetic_flux.on = false;
    outputs.kinetic_flux_output_list.clear();
    outputs.derived_output_list.clear();
    // Assigning an empty balance resets its switches, such as mass_balance_on, together with its
    // sums.
    waterbody.balance = {};
  }
  GlobalOutputSchedules& outputs = model.outputs;
  outputs.time_series.on = outputs.withdrawal_output.on = outputs.aux_output.on = false;
  outputs.restart.on = false;
  model.options.derived_output_active = model.options.habitat_on = model.options.envrprf_on = false;
}

// The comparison is exact, without a tolerance, so a difference in the last bit of a single cell
// counts. The arrays are compared whole, and a failure names the array but not the cell.
void expect_same_state(const Model& a, const Model& b) {
  EXPECT_EQ(a.time.JDAY, b.time.JDAY);
  EXPECT_TRUE(a.surface.Z == b.surface.Z);
  EXPECT_TRUE(a.hydro.U == b.hydro.U);
  EXPECT_TRUE(a.hydro.W == b.hydro.W);
  EXPECT_TRUE(a.heat.T2 == b.heat.T2);
  EXPECT_TRUE(a.constituents.start_concentration == b.constituents.start_concentration);
  for (const auto store : {&SedimentCompartment::SED, &SedimentCompartment::SEDP,
                           &SedimentCompartment::SEDN, &SedimentCompartment::SEDC}) {
    EXPECT_TRUE(a.sediment.*store == b.sediment.*store);
  }
  EXPECT_TRUE(a.epiphyton.EPI == b.epiphyton.EPI);
  EXPECT_TRUE(a.macrophytes.macrophyte_biomass == b.macrophytes.macrophyte_biomass);
}

/// The case with every family of constituents, through a flood and a drawdown.
void copy_flooded_pool(const ScratchDirectory& files) {
  files.copy_case(test_data_path("everything"));
  // Up to day 180.12 the pool takes in 120 m3/s and gives off nothing; from 180.13 on the two have
  // changed places. The water thus first rises and then falls. Both series are written after
  // copy_case, so that the copy cannot replace them.
  files.write("branch_inflow_1.npt", series_file({{{180, 120}, {180.12, 120}, {180.13, 0}}}));
  files.write("withdrawal_flow.npt", series_file({{{180, 0}, {180.12, 0}, {180.13, 120}}}));
}

TEST(Outputs, NeverChangeTheRun) {
  const ScratchDirectory files;
  const ScratchDirectory quiet_files;
  copy_flooded_pool(files);
  copy_flooded_pool(quiet_files);

  Model model = read_model_setup(files.directory());
  model.time.kinetics_update_interval = 3;
  // The copy is taken after the interval is set, so that both runs share it, and before the
  // outputs are switched on, so that silence only has to remove what the case itself asks for.
  Model quiet = model;
  silence(quiet);
  switch_on_all_outputs(model, 180, 0.02);
  switch_on(model.outputs.restart, 180, 0.05);

  Simulation run(model, files.directory());
  Simulation quiet_run(quiet, quiet_files.directory());
  run_until(run, 180.3);
  run_until(quiet_run, 180.3);
  run.close_outputs();
  // Without these two messages the water would have stayed within one layer, and the run would not
  // have passed through the steps that add and remove layers.
  ASSERT_THAT(files.read("snapshot_1.opt"), HasSubstr("Add layer"));
  ASSERT_THAT(files.read("snapshot_1.opt"), HasSubstr("Subtract layer"));
  expect_same_state(model, quiet);
}

TEST(Outputs, ShowTheSameHoweverOftenTheyAreWritten) {
  const auto last_rows = [](double first_day, double frequency) {
    const ScratchDirectory files;
    copy_flooded_pool(files);
    Model model = read_model_setup(files.directory());
    // Day 190 lies beyond the end of the run, so this sets up every output without any falling
    // due. The three schedules below then get dates of their own.
    switch_on_all_outputs(model, 190, 1);
    GlobalOutputSchedules& rows = model.outputs;
    for (OutputSchedule* each : {&rows.time_series, &rows.withdrawal_output, &rows.aux_output}) {
      switch_on(*each, first_day, frequency);
    }
    Simulation run(model, files.directory());
    run_until(run, 180.0301);
    run.close_outputs();

    std::vector<std::string> last;
    for (const char* name : {"time_series_1_seg3.opt", "weight_1.opt", "cwo_11.opt", "dwo_11.opt",
                             "dwo_str1_seg11.opt"}) {
      last.push_back(files.read_lines(name).back());
    }
    return last;
  };
  // One run has its rows from day 180 on with a frequency of 0, the other has a single date at the
  // very end, 180.0301, as the next would be a day later. The last rows must agree as text, digit
  // for digit.
  EXPECT_EQ(last_rows(180, 0), last_rows(180.0301, 1));
}

Gate& add_dam_gate(Scenario& s, int to, double sill) {
  Gate& gate = s.gate(s.last_segment(1), to, 0.2);
  gate.lateral = false;
  gate.gate_sill_elevation = sill;
  // Free and submerged flow get the same curve, so the discharge does not depend on which of the
  // two applies. It is 10 times the root of the head times the opening.
  gate.free_orifice = gate.submerged_orifice = {10, 0.5, 1};
  gate.free_weir = gate.submerged_weir = {10, 1.5};
  return gate;
}

TEST(CombinedOutflow, IsTheSumOfTheOutletsThatRunForward) {
  Scenario s(
      {Basin{.segments = 4, .level = 9.5}, Basin{.segments = 4, .layers = 12, .level = 11.5}});
  // Each layer has its own temperature, so an outlet's temperature tells where its water came
  // from: layer 3 has 20, layer 10 has 6 and layer 11 has 5.
  s.stratify(1, {20, 18, 16, 14, 12, 10, 8, 6, 5});  // from layer 3 down
  s.stratify(2, {30});
  s.outflow(1, 3, 7.5);
  s.outflow(1, 0, 2.5);
  s.withdrawal(5, 1.5, 8.5);
  Spillway& spillway = s.spillway(5, 0);
  spillway.spillway_crest_elevation = 9;
  spillway.free = {4, 1.5};
  add_dam_gate(s, s.first_segment(2), 6);  // The higher pool drives it backward.
  StructureEnd& low_intake = add_dam_gate(s, 0, 1.5).upstream;
  // Confined to layer 10, the second gate can only draw water of 6 degrees.
  low_intake.top_layer = low_intake.bottom_layer = 10;
  s.model.outputs.withdrawal_output_segments = {5};
  switch_on(s.model.outputs.withdrawal_output, 1, 100);

  Simulation run(s.finish(), s.directory());
  run.step();
  run.close_outputs();

  const auto single = [&](const std::string& prefix, const std::string& outlet) {
    return number(last_line(s, prefix + outlet + "_seg5.opt"), 9, 8);
  };
  // A negative flow marks the first gate as running backward, and its 30 degrees are those of the
  // higher pool.
  EXPECT_LT(single("qwo_", "gate1"), 0);
  EXPECT_EQ(single("two_", "gate1"), 30);
  // The head is the level of 9.5 less the sill at 1.5, so the gate passes 10 x 2.828 x 0.2 = 5.657
  // m3/s.
  EXPECT_NEAR(single("qwo_", "gate2"), 10 * std::sqrt(8.0) * 0.2, 5e-4);
  EXPECT_EQ(single("two_", "gate2"), 6);
  // The second structure is given no flow, so it has no temperature to show. In the sum below its
  // missing value is multiplied by a flow of 0 and adds no heat.
  EXPECT_EQ(single("two_", "str2"), missing_value);

  const std::string flows = last_line(s, "qwo_5.opt");
  const std::string temperatures = last_line(s, "two_5.opt");
  double flow = 0;
  double heat = 0;
  int column = 25;
  for (const std::string outlet : {"wd1", "sp1", "str1", "str2", "gate2"}) {
    // The tolerance covers two roundings, 0.005 for two decimals in the combined row and 0.0005
    // for three in the outlet's own file.
    EXPECT_NEAR(number(flows, column, 8), single("qwo_", outlet), 0.006) << outlet;
    EXPECT_EQ(number(temperatures, column, 8), single("two_", outlet)) << outlet;
    flow += single("qwo_", outlet);
    heat += single("qwo_", outlet) * single("two_", outlet);
    column += 8;
  }
  // Five outlets of 8 columns from column 25 on end at column 64. A longer row would mean that the
  // gate that runs backward had been listed too.
  EXPECT_EQ(std::ssize(flows), column - 1);
  EXPECT_NEAR(number(flows, 9, 8), flow, 0.006);
  // The combined temperature is the mean weighted by flow, not the plain mean of the outlets.
  EXPECT_NEAR(number(temperatures, 9, 8), heat / flow, 0.02);
}

TEST(DecayFluxes, AddUpToTheMassThatAClosedBasinLoses) {
  for (const int interval : {1, 3}) {
    SCOPED_TRACE(interval);
    Scenario s(Basin{.segments = 3, .layers = 4, .level = 4.4});
    // The bed steps down by a layer per segment: segment 2 ends at layer 3, segment 3 at layer 4
    // and segment 4 at layer 5. The columns thus differ in volume and depth.
    s.widths([](int K, int I) { return K > I + 1 ? 0.0 : 140.0 - 20 * K; });
    s.stratify(1, {24, 20, 14, 8});
    // A day has 64 such steps and a quarter of a day 16, so the output dates fall on the ends of
    // steps. As 16 is no multiple of 3, the longer kinetics interval does not fit evenly into an
    // output period.
    s.time_step(1350);
    const ConstituentLayout& layout = s.model.layout;
    s.simulate({{layout.ldom_index, 5.0}, {layout.dissolved_oxygen_index, 10.0}});
    s.model.time.kinetics_update_interval = interval;
    Waterbody& given = s.model.waterbodies(1);
    given.kinetics.ldom_decay_rate = 0.5 / seconds_per_day;
    given.kinetics.ldom_to_rdom_rate = 0.1 / seconds_per_day;
    // Both fluxes are needed, as what turns into RDOM is lost to LDOM just as what decays is.
    given.outputs.kinetic_flux_output_list = {flux::ldom_decay, flux::ldom_to_rdom_decay};
    switch_on(given.outputs.kinetic_flux, 1.25, 0.25);

    Simulation run(s.finish(), s.directory());
    const Model& model = run.model();
    const ConstPlane ldom = model.constituents.constituent_concentration.slice(layout.ldom_index);
    // The first mass has to be taken before the run, because the plane shows the model's current
    // values and gives the final mass later on.
    const double first_mass = volume_integral(model, ldom);
    run_until(run, 3);
    run.close_outputs();

    const std::vector<std::string> rows = s.files().read_lines("kflux_jw1.opt");
    // One heading and eight rows, for days 1.25, 1.5 and so on up to 3.
    ASSERT_EQ(rows.size(), 9U);
    const double reported =
        std::accumulate(rows.begin() + 1, rows.end(), 0.0, [](double sum, const std::string& row) {
          // Each row's period times the sum of its two rates is the mass lost in that period, so
          // the rows add up to the loss in kg.
          return sum + number(row, 12, 8) * (number(row, 21, 12) + number(row, 34, 12));
        });
    const double lost = (first_mass - volume_integral(model, ldom)) / 1000;  // [kg]
    // A loss near zero would make the ratio below meaningless.
    ASSERT_GT(lost, 0.3 * first_mass / 1000);
    EXPECT_NEAR(reported / lost, 1, 5e-4) << "the rates are printed with four digits";
  }
}

}  // namespace
}  // namespace pelmaridon
