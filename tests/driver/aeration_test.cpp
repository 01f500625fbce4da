/*
 * Runs small still lakes through whole simulations to check the aerators: the oxygen mass they
 * add, how they stir the water, their output file, restarts and the checks on their input. The
 * helpers turn aerator lines into hm_aerate.npt in the scenario's directory, which the simulation
 * reads back, so the layout of that file is tried as well. A Simulation is built from the finished
 * scenario, and the results come from its model or from the files it leaves, which are read after
 * the outputs are closed.
 */
#include <gmock/gmock.h>

#include "driver/simulation.hpp"
#include "fixtures/error_message.hpp"
#include "fixtures/scenario.hpp"

namespace pelmaridon {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

/// A line of the input file.
struct AeratorLine {
  double segment = 3;
  double top_layer = 8;
  double bottom_layer = 10;
  // In kg a day, which a step of 300 s turns into 86.4 * 300 / 86400 = 0.3 kg.
  double rate = 86.4;
  double start = 0;
  double end = 999;
  double multiplier = 1;
  double threshold_1 = 99;
  double threshold_2 = 99;
  double probe_segment = 3;
  double probe_layer = 9;
};

/// Segments 2 to 4 and layers 2 to 11, still, with 2 g/m3 of oxygen in cells of 5000 m3.
Scenario aerated_lake(const std::vector<AeratorLine>& aerators, int count) {
  Scenario lake(Basin{.segments = 3, .width = 10});
  lake.time_step(300);
  lake.simulate(lake.model.layout.dissolved_oxygen_index, 2.0);
  lake.model.options.aeration_on = true;
  std::string text = "Aerators\n\n" + input_field(count) + "aeration.opt\n\n\n";
  for (const AeratorLine& a : aerators) {
    // The order is that of the file's columns, eight wide each: the rate comes fourth and so fills
    // columns 25-32, the place that its warning names.
    for (const double value :
         {a.segment, a.top_layer, a.bottom_layer, a.rate, a.start, a.end, a.multiplier,
          a.threshold_1, a.threshold_2, a.probe_segment, a.probe_layer}) {
      text += input_field(value);
    }
    text += '\n';
  }
  lake.files().write("hm_aerate.npt", text);
  return lake;
}

Scenario aerated_lake(const std::vector<AeratorLine>& aerators) {
  return aerated_lake(aerators, static_cast<int>(aerators.size()));
}

double oxygen(const Model& model, int K, int I) {
  return model.constituents.constituent_concentration(K, I, model.layout.dissolved_oxygen_index);
}

/// [kg]
double oxygen_mass(const Model& model) {
  double mass = 0;
  for (const int I : Range{2, 4}) {
    // A cell of 5000 m3 holds 5 kg for each g/m3.
    for (const int K : Range{2, 11}) mass += oxygen(model, K, I) * 5.0;
  }
  return mass;
}

void take_steps(Simulation& run, int count) {
  for (int step = 0; step < count; ++step) run.step();
}

/// What the aerators add in a day, beyond what comes through the surface without them [kg].
double mass_added_in_a_day(const std::vector<AeratorLine>& aerators) {
  // Both runs start from a fresh lake and differ in the switch alone. The 288 steps of 300 s make
  // one day.
  const auto final_mass = [&](bool on) {
    Scenario lake = aerated_lake(aerators);
    lake.model.options.aeration_on = on;
    Simulation run(lake.finish(), lake.directory());
    take_steps(run, 288);
    return oxygen_mass(run.model());
  };
  return final_mass(true) - final_mass(false);
}

TEST(Aeration, AddsItsMassWhereAndWhileItRuns) {
  struct Case {
    const char* name;
    std::vector<AeratorLine> aerators;
    double mass;
  };
  // From day 1.25 to day 1.5 there are 72 intervals of 300 s, and a step at both ends makes 73, or
  // 21.9 kg. An aerator that reaches under the grid loses no mass, as its whole rate goes to the
  // cells that exist.
  const Case cases[] = {
      {"all day", {{}}, 86.4},
      {"two in one place", {{}, {.rate = 13.6}}, 100},
      {"reaching under the grid", {{.bottom_layer = 99}}, 86.4},
      {"wholly under the bed", {{.top_layer = 12, .bottom_layer = 99}}, 0},
      {"in no branch", {{.segment = 1}, {.segment = -7}, {.segment = 99}}, 0},
      {"on both its first and its last day", {{.start = 1.25, .end = 1.5}}, 73 * 0.3},
      {"at the higher threshold", {{.threshold_1 = 1, .threshold_2 = 2, .probe_segment = 1}}, 86.4},
      // Each step adds 0.06 g/m3, so the 17th passes 3.
      {"until the probe is content",
       {{.top_layer = 9, .bottom_layer = 9, .end = 1.1, .threshold_1 = 3, .threshold_2 = 2.5}},
       17 * 0.3},
  };
  for (const Case& c : cases) EXPECT_NEAR(mass_added_in_a_day(c.aerators), c.mass, 1e-9) << c.name;
}

TEST(Aeration, StirsItsCellsOnceFromTheStepAfterItStartsToTheStepAfterItStops) {
  // The end on day 1.0 lets it run in the first step alone. Its layers start above the grid and
  // stop at 6, so layer 7 must stay unstirred.
  const AeratorLine brief{.top_layer = -5, .bottom_layer = 6, .end = 1.0, .multiplier = 50};
  Scenario lake = aerated_lake({brief, brief});
  EddyViscosityFormula& formula = lake.model.waterbodies(1).turbulence.eddy_viscosity_formula;
  // Each family fills the diffusivity in its own way, and must leave nothing of the last step.
  for (const auto choice : {formula, EddyViscosityFormula::tke}) {
    formula = choice;
    Simulation run(lake.finish(), lake.directory());
    const PerCell& diffusivity = run.model().turbulence.transport_vertical_diffusivity;
    // Stirring lags a step behind the aerator: none in the first step, 50 times in the second, and
    // none left in the third. Two aerators in one place give 50, not 2500.
    for (const double factor : {1.0, 50.0, 1.0}) {
      run.step();
      // Segment 2 has no aerator and serves as the measure for the other two.
      EXPECT_NEAR(diffusivity(6, 3) / diffusivity(6, 2), factor, 1e-9);
      EXPECT_NEAR(diffusivity(6, 4) / diffusivity(6, 2), 1.0, 1e-9);
      EXPECT_NEAR(diffusivity(7, 3) / diffusivity(7, 2), 1.0, 1e-9);
    }
  }
}

TEST(Aeration, WritesItsFileAndGoesOnAfterARestart) {
  Scenario lake = aerated_lake({{}, {.start = 9, .probe_segment = 2}});
  Simulation first(lake.finish(), lake.directory());
  take_steps(first, 2);
  first.write_restart("middle.opt");
  // The rows of these five steps lie after the restart file's day. The second run drops them and
  // adds a third row, with the mass counted on from 0.6 to 0.9 kg.
  take_steps(first, 5);
  first.close_outputs();

  lake.model.options.restart_input_on = true;
  lake.model.files.restart_file_name = "middle.opt";
  Simulation second(lake.finish(), lake.directory());
  second.step();
  second.close_outputs();
  EXPECT_THAT(
      lake.files().read_lines("aeration.opt"),
      ElementsAre(
          "Output file for Aeration Input with  2 input(s).",
          "JDAY,InstMassRate#1(kgO2/d),CumMass#1(kgO2),DOProbe#1(mg/l),"
          "InstMassRate#2(kgO2/d),CumMass#2(kgO2),DOProbe#2(mg/l)",
          "    1.003    0.864E+02    0.300E+00    2.020    0.000E+00    0.000E+00    2.000",
          "    1.007    0.864E+02    0.600E+00    2.040    0.000E+00    0.000E+00    2.000",
          "    1.010    0.864E+02    0.900E+00    2.060    0.000E+00    0.000E+00    2.000"));
}

TEST(Aeration, ItsFileIsCheckedOnlyWhenOxygenIsSimulated) {
  const auto error_of = [](const Scenario& lake) {
    return error_message([&] { Simulation(lake.finish(), lake.directory()).step(); });
  };
  EXPECT_THAT(error_of(aerated_lake({{}, {.probe_layer = 13}})),
              HasSubstr("hm_aerate.npt, line 7, columns 81-88, aerator_probe_layer"));
  // The first aerator line is checked even when the count is 0.
  EXPECT_THAT(error_of(aerated_lake({{.probe_segment = 0}}, 0)),
              HasSubstr("line 6, columns 73-80"));
  EXPECT_THAT(error_of(aerated_lake({{}}, 2)), HasSubstr("unexpected end of file"));

  Scenario without_oxygen;
  without_oxygen.simulate(ConstituentLayout::dissolved_solids_index);
  // Nothing here writes an hm_aerate.npt, so the expected result depends on the file not being
  // looked for.
  without_oxygen.model.options.aeration_on = true;
  EXPECT_EQ(error_of(without_oxygen), "no error");
}

/// A rate in g a day rather than kg, and a multiplier below 0, are told at start with their places;
/// a sound aerator is not.
TEST(Aeration, AValueBeyondTheRangeOfItsFieldIsWarnedOfWithItsPlace) {
  const auto warnings_of = [](const std::vector<AeratorLine>& aerators) {
    Scenario lake = aerated_lake(aerators);
    Simulation run(lake.finish(), lake.directory());
    std::vector<std::string> lines;
    for (const InputWarning& warning : run.model().warnings.input.all()) {
      lines.push_back(warning.line());
    }
    return lines;
  };
  EXPECT_THAT(warnings_of({{}}), ElementsAre());
  EXPECT_THAT(warnings_of({{}, {.rate = 86.4e6, .multiplier = -1}}),
              ElementsAre(HasSubstr("hm_aerate.npt, line 7, columns 25-32, aerator_oxygen_rate"),
                          HasSubstr("hm_aerate.npt, line 7, columns 49-56")));
}

}  // namespace
}  // namespace pelmaridon
