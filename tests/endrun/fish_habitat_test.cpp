/*
 * Checks the fish habitat analysis through the text files it writes: the share of volume that
 * suits each species, volume-weighted water quality at chosen segments, and sediment. A test sets
 * input and scenario, calls start() for the model, changes single cells, and lets analyse_on()
 * write the input, build the analysis and add one row per day. Volumes are round, 24 cells of 1000
 * m3 unless the widths are changed, so that rows can be checked by counting cells. Each call of
 * analyse_on() makes a new analysis, and with the restart flag set it goes on in the files already
 * there.
 */
#include "endrun/habitat/fish_habitat.hpp"

#include <gmock/gmock.h>

#include "fixtures/analysis_inputs.hpp"
#include "fixtures/error_message.hpp"
#include "fixtures/scenario.hpp"
#include "init/init_model_state.hpp"

namespace pelmaridon {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

/// Two waterbodies of four layers, whose cells hold 1000 m3 at 10 deg C. The first has the branches
/// of segments 2-3 and 6-7, the second that of segments 10-11.
class FishHabitat : public ::testing::Test {
 protected:
  static constexpr Basin pool{.segments = 2, .length = 100, .width = 10, .layers = 4};
  static constexpr Basin arm{
      .segments = 2, .length = 100, .width = 10, .layers = 4, .same_waterbody = true};

  void start() {
    scenario.temperature(10);
    model = scenario.finish();
    init_model_state(model, scenario.directory());
    // With a factor of 1 the saturation of oxygen depends on temperature here and not on the
    // height of the pools.
    model.grid.altitude_pressure_factor.fill(1.0);
  }

  // With no days given, the input is still read and checked, which is all that the tests of faults
  // and warnings need.
  void analyse_on(std::initializer_list<double> days) {
    scenario.files().write("hm_habitat.npt", input.text());
    FileSet files;
    HabitatAnalysis analysis(model, scenario.directory(), files, &warnings);
    // The files are opened after the analysis has been built with the same FileSet. An input fault
    // therefore ends the call before any output exists, and the restart flag decides whether old
    // files are continued.
    files.open(scenario.directory(), model.options.restart_input_on);
    for (const double day : days) {
      model.time.JDAY = day;
      analysis.fish_habitat(model);
    }
    files.close();
  }

  std::vector<std::string> lines(std::string_view name) const {
    return scenario.files().read_lines(name);
  }
  double& concentration(int K, int I, int constituent) {
    return model.constituents.constituent_concentration(K, I, constituent);
  }

  Scenario scenario{{pool, arm, pool}};
  // Takes its value from the scenario, so it has to stay declared after it: members are
  // initialised in the order of their declaration.
  const int DO = scenario.model.layout.dissolved_oxygen_index;
  HabitatInput input;
  Model model;
  InputWarnings warnings;
};

TEST_F(FishHabitat, EachRegionHasItsOwnShareAndSpeciesMayOverlap) {
  input.species = "trout, 5, 15, 4\n'a fish with a very long name' 12 25 2.5 ignored\n";
  start();
  model.heat.T2(2, 2) = 13;  // both species
  model.heat.T2(3, 2) = 20;  // the second
  model.heat.T2(2, 6) = 5;   // on a limit: neither
  model.heat.T2(3, 6) = 25;
  // 15 is the upper limit of the trout and lies within the 12 to 25 of the other species, so this
  // cell counts for the second alone.
  model.heat.T2(2, 10) = 15;
  analyse_on({1.5, 2.0});

  // Of 24 cells, four are not fit for trout, which leaves 20 / 24 = 83.33 % and 20 000 m3. The
  // second species has the cells at 13, 20 and 15 degrees, so 3 / 24 = 12.5 %. Since 13 degrees
  // suit both, the shares need not add up to 100 or less.
  EXPECT_THAT(
      lines("habitat.opt"),
      ElementsAre(" Fish habitat analysis: PELMARIDON model results", "",
                  " Species, Temperature minimum, Temperature maximum, Dissolved oxygen minimum",
                  "trout,                      5.00,   15.00,    4.00",
                  "a fish with a very long    12.00,   25.00,    2.50", "",
                  "JDAY,%VOL-trout,HAB-VOL(m3)-trout,%VOL-a fish with a very long name,"
                  "HAB-VOL(m3)-a fish with a very long name,",
                  "     1.500,   83.33,  0.2000E+05,   12.50,  0.3000E+04,",
                  "     2.000,   83.33,  0.2000E+05,   12.50,  0.3000E+04,"));
  // Checks the second line, which names the region, and only the end of the last row, as the day
  // before it is the same in all files.
  const auto expect_region = [&](const char* name, const char* title, const char* row) {
    EXPECT_EQ(lines(name).at(1), title);
    EXPECT_THAT(lines(name).back(), EndsWith(row)) << name;
  };
  // The first waterbody has 16 cells, of which 13 suit trout: 81.25 %. Each region is measured
  // against its own volume, not that of the whole system.
  expect_region("fish_habitat_wb1.opt", " FOR WATERBODY: 1",
                "81.25,  0.1300E+05,   12.50,  0.2000E+04,");
  expect_region("fish_habitat_wb2.opt", " FOR WATERBODY: 2",
                "87.50,  0.7000E+04,   12.50,  0.1000E+04,");
  expect_region("fish_habitat_br1.opt", " FOR BRANCH: 1",
                "87.50,  0.7000E+04,   25.00,  0.2000E+04,");
  expect_region("fish_habitat_br2.opt", " FOR BRANCH: 2",
                "75.00,  0.6000E+04,    0.00,  0.0000E+00,");

  // A cell keeps one species number. The cell that suits both has 1, the first in the input; 100
  // marks a cell that suits none, and also layer 1 above the grid's cells.
  const PerCell& index = model.habitat_species_index;
  EXPECT_THAT((std::array{index(2, 2), index(3, 2), index(2, 6), index(1, 2)}),
              ElementsAre(1, 2, 100, 100));
  EXPECT_FALSE(scenario.files().contains("column.opt")) << "oxygen is not simulated";
}

TEST_F(FishHabitat, OxygenAtTheMinimumIsTooLittle) {
  scenario.simulate(DO, 4.1);
  start();
  // Three cells of segment 2 get exactly the trout's minimum of 4 g/m3 while the rest have 4.1.
  // They are not counted, which leaves 21 of 24 cells, or 87.50 %.
  for (const int K : Range{3, 5}) concentration(K, 2, DO) = 4;
  analyse_on({1});
  EXPECT_EQ(lines("habitat.opt").back(), "     1.000,   87.50,  0.2100E+05,");
  EXPECT_FALSE(scenario.files().contains("sediment.opt")) << "no waterbody has sediment";
}

TEST_F(FishHabitat, AveragesAreWeightedByVolumeWithOxygenCappedAtSaturation) {
  input.column = "2 column.opt";
  input.segments = "11\n6";
  input.surface = "1 surface.opt";
  scenario.simulate(DO, 6);
  // The four cells of a segment now hold 400, 300, 200 and 100 m3, so layers weigh 0.4, 0.3, 0.2
  // and 0.1 in the whole column.
  scenario.widths([](int K, int /*I*/) { return 6.0 - K; });  // 4, 3, 2 and 1 m
  scenario.model.waterbodies(1).sediment.sediment_on = true;
  start();
  // A bottom layer above the first cell leaves segment 6 without any cells. Its averages come out
  // as zeros and its sediment as -99.
  model.grid.segment_bottom_layer(6) = 1;  // dry
  model.sediment.SED.fill(2.0);
  model.heat.T2(2, 11) = 20;  // saturated at 9.0953 g/m3
  concentration(2, 11, DO) = 15;
  concentration(2, 11, model.layout.phosphate_index) = 7;
  concentration(3, 11, model.layout.ammonium_index) = 7;
  concentration(4, 11, model.layout.nitrate_index) = 7;
  model.constituents.derived_constituents(2, 11, derived::TP) = 0.7;
  model.constituents.derived_constituents(3, 11, derived::chlorophyll_a) = 70;
  model.heat.EXT(2, 11) = 0.7;  // over 0.35
  analyse_on({1});

  const std::string dry = "    0.0000,    0.0000,    0.0000,    0.0000,    0.0000,    0.0000,";
  // The phosphate of the top cell gives 7 x 0.4 = 2.8, and the ammonium one layer down 7 x 0.3 =
  // 2.1. Oxygen counts as 9.0953 instead of 15 in the top cell and 6 elsewhere: 0.4 x 9.0953 + 0.6
  // x 6 = 7.2381.
  EXPECT_THAT(
      lines("column.opt"),
      ElementsAre(
          "Volume weighted WQ parameters at segments:   11    6",
          StartsWith("JDAY,      C2- 11,      C3- 11,      C4- 11,     C12- 11,     D12- 11,"
                     "     D14- 11,      C2-  6,"),
          "     1.000,    2.8000,    2.1000,    1.4000,    7.2381,    0.2800,   21.0000," + dry));
  // A count of 1 takes in the surface layer and one more below it, so the weights are 4/7 and 3/7.
  // Phosphate becomes 7 x 4/7 = 4, and light extinction (4 x 0.7 + 3 x 0.35) / 7 = 0.55. Nitrate,
  // set in the third layer, does not appear.
  EXPECT_THAT(
      lines("surface.opt"),
      ElementsAre(
          "Surface (upper   1 model layers) Volume weighted WQ parameters at segments:   11    6",
          EndsWith("     D14-  6,Gamma(m-1)-  6,"),
          "     1.000,    4.0000,    3.0000,    0.0000,    7.7688,    0.4000,   30.0000,"
          "    0.5500," +
              dry + "    0.0000,"));
  // 2 g/m3 in 1000 m3 give 2000 g per segment. Segments 10 and 11 show zero because sediment is
  // switched on in the first waterbody only.
  EXPECT_THAT(lines("sediment.opt"),
              ElementsAre("JDAY,  2,  3,  6,  7, 10, 11,",
                          "     1.000,   0.2000E+04,   0.2000E+04,  -0.9900E+02,   0.2000E+04,"
                          "   0.0000E+00,   0.0000E+00,"));
}

TEST_F(FishHabitat, ARestartKeepsTheHeaderAndTheRowsBeforeItsDay) {
  input.column = "161 column.opt";  // three lines of segment numbers
  input.segments = "161*3";
  scenario.simulate(DO, 6);
  scenario.model.waterbodies(1).sediment.sediment_on = true;
  start();
  analyse_on({1, 50, 100});
  scenario.directory().remove_output("fish_habitat_br2.opt");

  model.options.restart_input_on = true;
  // To three decimals this day reads 50.000, like the row already in the files. That row goes, as
  // does the one of day 100, and only day 1 is kept in front of the new row.
  model.time.JDAY = 50.0003;
  analyse_on({50.5});
  for (const auto& [name, header_lines] : {std::pair{"habitat.opt", 6U},
                                           {"column.opt", 4U},
                                           {"surface.opt", 4U},
                                           {"sediment.opt", 1U}}) {
    const std::vector<std::string> found = lines(name);
    ASSERT_EQ(found.size(), header_lines + 2) << name;
    EXPECT_THAT(found[header_lines], StartsWith("     1.000,")) << name;
    EXPECT_THAT(found.back(), StartsWith("    50.500,")) << name;
  }
  // The removed file has to be started afresh: six header lines and the row of day 50.5, without
  // the earlier day.
  EXPECT_EQ(lines("fish_habitat_br2.opt").size(), 7U) << "a new header and one row";
}

TEST_F(FishHabitat, FaultsOfTheInputAreLocated) {
  scenario.simulate(DO, 6);
  start();
  const auto error_of = [&](const HabitatInput& faulty) {
    input = faulty;
    return error_message([&] { analyse_on({}); });
  };
  EXPECT_THAT(error_of({.species = "trout 5 warm 4\n"}),
              HasSubstr("hm_habitat.npt, line 5, columns 9-12, species_temperature_maximum"));
  // Segment 8 lies between the branches that end at 7 and begin at 10, so it is no place for
  // averages.
  EXPECT_THAT(error_of({.column = "2 column.opt", .segments = "3 8"}),
              HasSubstr("line 9, column 3, quality_segments = \"8\": must be a segment"));
  // The name is required even if no segments are asked for.
  EXPECT_THAT(error_of({.column = "0 ''"}), HasSubstr("habitat_column_name"));
  EXPECT_THAT(error_of({.surface = "0 column.opt"}),
              HasSubstr(R"(is the same file as the output "column.opt")"));
  // None of the faulty inputs may have left an output behind, since they are found before the
  // files are opened.
  EXPECT_FALSE(scenario.files().contains("habitat.opt"));

  // Without oxygen the quality output is not made, so neither the segment outside the branches nor
  // the empty name is a fault any more.
  model.options.oxygen_active = false;
  EXPECT_EQ(error_of({.column = "2 ''", .segments = "3 8"}), "no error");
}

/// Limits in kelvin, or an oxygen limit in percent of saturation, are told at start with their
/// places and likely units, and taken as they stand; sound limits are not.
TEST_F(FishHabitat, ALimitBeyondTheRangeOfItsFieldIsWarnedOfWithItsPlace) {
  start();
  const auto warnings_of = [&](std::string species) {
    // Emptied first, so that each call returns only the warnings of its own species.
    warnings = {};
    input.species = std::move(species);
    analyse_on({});
    std::vector<std::string> lines;
    for (const InputWarning& warning : warnings.all()) lines.push_back(warning.line());
    return lines;
  };
  // Values on the ends of the ranges, such as -2, 100 and 0, are still accepted without a warning.
  EXPECT_THAT(warnings_of("trout 0 18 5\ncarp -2 100 0\n"), ElementsAre());
  EXPECT_THAT(
      warnings_of("trout 5 15 4\npike 278.15 293.15 60\n"),
      ElementsAre(
          HasSubstr("hm_habitat.npt, line 6, columns 6-11, species_temperature_minimum = "
                    "\"278.15\": is below -2 or above 100 deg C"),
          HasSubstr("columns 13-18, species_temperature_maximum = \"293.15\""),
          AllOf(HasSubstr("columns 20-21, species_oxygen_minimum = \"60\": is below 0 or above 50 "
                          "g/m3"),
                HasSubstr("percent of saturation"))));
}

}  // namespace
}  // namespace pelmaridon
