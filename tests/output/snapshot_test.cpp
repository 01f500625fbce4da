/*
 * Prints snapshots of a small lake on day 32.5 and compares the text with what is written out
 * here, down to the blanks. Choices of what to simulate and print go into lake.scenario and
 * lake.wanted() before start(); the numbers to be printed go into lake.model after it, and
 * step_to(32.5) then carries the run to the moment that is printed. The tests share only the
 * constants and the helper below, as each builds its own lake. The first ones check the header,
 * from the clock to the balances, and the later ones the tables and their pages. The last one also
 * looks into the contour file.
 */
#include <string>

#include <gmock/gmock.h>

#include "printed_lake.hpp"
#include "support/text.hpp"
#include "support/version.hpp"

namespace pelmaridon {
namespace {

using testing::EndsWith;
using testing::HasSubstr;

constexpr const char* name = "snapshot_1.opt";

/// The lines that open a table of the lake on day 32.5.
std::string table_opening(const std::string& day_text, const std::string& tail) {
  // The words before the day come from the caller because the tables differ in them: "Julian day =
  // " for H2 and H7, "Julian Date " for concentrations, and "Julian Date" without the last blank
  // for limiting factors. The tail brings its own leading and padding blanks, so a change of
  // either shows up as a failure.
  return "\n  February 1, 2021" + day_text + " 32 days 12.00 hours" + tail + "\n\n";
}

// The 1 stands in the column that is blank in the ten title lines after it. Those are asked for
// with a blank in front, the first line is not, and so a page can be recognised by a line that
// begins with "1Title".
const std::string page_title = '1' + title_text(1, 1) + title_text(2, 11, " ") + '\n';

TEST(SnapshotHeader, ShowsTheClockAndTheWeather) {
  PrintedLake lake;
  lake.wanted().hydro_output_switch(1) = true;
  lake.start();
  TimeControl& time = lake.model.time;
  time.step_start_dlt = 59.9;
  time.KLOC = 3;
  time.ILOC = 4;
  time.MINDLT = 12.7;
  time.JDMIN = 7.25;
  time.KMIN = 2;
  time.IMIN = 3;
  time.DLTAV = 45.6;
  // One less than the 1234 expected below, as the step to day 32.5 is itself counted before the
  // header is printed.
  time.NIT = 1233;
  time.NV = 5;
  // The braces replace the whole record, so a member that is not named here goes back to its
  // default instead of keeping what start() gave it.
  lake.model.waterbodies(1).meteorology = {
      .TAIR = -3.5, .TDEW = -7.25, .PHI = 1.57, .CLOUD = 8, .SRON = 123.4};
  // Of the equilibrium temperatures and exchange coefficients, which are held per segment, the
  // header shows one each; segment 4 is the one it must take.
  lake.model.heat.ET(4) = 2.5;
  lake.model.heat.CSHE(4) = 5.2e-6;
  lake.step_to(32.5);

  // The 39 lines are the version, ten lines of title and 28 lines from the blank one to "
  // Inflows". The degree sign is written as the octal escape \370 because a hexadecimal one would
  // take the C after it as a further digit.
  EXPECT_EQ(lake.text(name, 1, 39),
            "PELMARIDON " + std::string(version_label()) + '\n' + title_text(1, 10, " ") +
                "\n"
                " Time Parameters\n"
                "   Gregorian date      [GDAY] =           February 1, 2021\n"
                "   Julian date         [JDAY] =        32 days 12.00 hours\n"
                "   Elapsed time      [ELTMJD] =        31 days 12.00 hours\n"
                "   Timestep             [DLT] =        59 sec\n"
                "     at location  [KLOC,ILOC] = (3,4)\n"
                "   Minimum timestep  [MINDLT] =        12 sec \n"
                "     at Julian day    [JDMIN] =         7 days  6.00 hours\n"
                "     at location  [KMIN,IMIN] = (2,3)\n"
                "   Limiting timestep\n"
                "     at location  [KMIN,IMIN] = (2,3)\n"
                "   Average timestep   [DLTAV] =        45 sec\n"
                "   Number of iterations [NIT] =      1234\n"
                "   Number of violations  [NV] =         5\n"
                "\n"
                " Meteorological Parameters\n"
                "   Input\n"
                "     Air temperature          [TAIR] =    -3.50 \370C\n"
                "     Dewpoint temperature     [TDEW] =    -7.25 \370C\n"
                "     Wind direction            [PHI] =     1.57 rad\n"
                "     Cloud cover             [CLOUD] =     8.00\n"
                "     Calculated\n"
                "       Equilibrium temperature    [ET] =     2.50 \370C\n"
                "       Surface heat exchange    [CSHE] = 0.52E-05 m/sec\n"
                "       Net short wave radiation [SRON] = 0.12E+03  W/m^2\n"
                "\n"
                " Inflows\n");
}

// Each kind of inflow is given one constituent or none, and only those given are listed:
// constituent 1 for the inflow, 2 for the distributed tributary, and 1 for the first tributary
// alone. The outflows stay empty but keep their heading.
TEST(SnapshotHeader, ShowsWhatEnters) {
  PrintedLake lake;
  lake.scenario.inflow(1, 0, 0, {{1, 0.0}});
  lake.scenario.distributed_tributary(1, 0, 0, {{2, 0.0}});
  lake.scenario.precipitation(1, 0);
  lake.scenario.model.waterbodies(1).evaporation_on = true;
  lake.scenario.downstream_head(1, 106.5);
  lake.scenario.tributary(3, 0, 0, {{1, 0.0}});
  // Together with the one on segment 3 this makes 13 tributaries, two more than the 11 that fit on
  // a line. The two left over go to a continuation line with a format of its own: flows and
  // temperatures lose a decimal, 1.26 becoming 1.3, and the layer ranges run together as "2-42-4".
  for (int more = 0; more < 12; ++more) lake.scenario.tributary(4, 0);
  lake.start();
  Branch& branch = lake.model.branches(1);
  branch.flows.branch_inflow_top_layer = 2;
  branch.flows.branch_inflow_bottom_layer = 3;
  branch.flows.QIN = 15;
  branch.flows.TIN = 9.5;
  branch.flows.CIN(1) = 120;
  branch.flows.EV = 0.0123;
  // Evaporation is booked as a loss, and the header turns the sign: -12.34 is printed as 12.3.
  branch.volumes.VOLEV = -12.34;
  branch.inputs.QDTR = 0.5;
  branch.inputs.TDTR = 11;
  branch.inputs.CDT(2) = 0.25;
  branch.inputs.PR = 2e-6;
  // Differs from the 106.5 given to the scenario, so that the expected 105.250 can only come from
  // the model's present value.
  branch.downstream.elevation = 105.25;
  for (Tributary& each : lake.model.tributaries) {
    each.QTR = 1.26;
    each.TTR = 8;
    // Set for every tributary, though the text expects a concentration for Tributary 1 only, since
    // the others were given no constituent.
    each.CTR(1) = 30;
    each.tributary_top_layer = 2;
    each.tributary_bottom_layer = 4;
  }
  lake.step_to(32.5);

  EXPECT_EQ(
      lake.text_from(name, " Inflows", 47),
      " Inflows\n"
      "   Upstream inflows\n"
      "     Branch 1\n"
      "       Layer       [KQIN] = 2-3\n"
      "       Inflow       [QIN] =   15.00 m^3/sec\n"
      "       Temperature  [TIN] =    9.50 \370C\n"
      "\n"
      "   Distributed Tributaries\n"
      "     Branch 1\n"
      "       Inflow      [QDTR] =    0.50 m^3/sec\n"
      "       Temperature [TDTR] =   11.00 \370C\n"
      "\n"
      "   Tributaries\n"
      "     Segment     [ITR] =       3       4       4       4       4       4       4       4"
      "       4       4       4\n"
      "                               4       4\n"
      "     Layer      [KTWB] = 2-4  2-4  2-4  2-4  2-4  2-4  2-4  2-4  2-4  2-4  2-4\n"
      "                        2-42-4\n"
      "     Inflow      [QTR] =    1.26    1.26    1.26    1.26    1.26    1.26    1.26    1.26"
      "    1.26    1.26    1.26\n"
      "                             1.3     1.3\n"
      "     Temperature [TTR] =    8.00    8.00    8.00    8.00    8.00    8.00    8.00    8.00"
      "    8.00    8.00    8.00\n"
      "                             8.0     8.0\n"
      "\n"
      " Outflows\n"
      "\n"
      "1Constituent Inflow Concentrations\n"
      "   Branch 1 [CIN]\n"
      "     C1                 =  120.000 g/m^3 \n"
      "   Distributed tributary 1 [CDT]\n"
      "     C2                 =    0.250 g/m^3 \n"
      "   Tributary 1 [CTR]\n"
      "     C1                 =   30.000 g/m^3 \n"
      "\n"
      "Surface calculations\n"
      "   Evaporation rate [EV]\n"
      "     Branch 1 =  0.123E-01 m^3/s\n"
      "   Cumulative evaporation [VOLEV]\n"
      "     Branch 1 = 12.3 m^3\n"
      "   Precipitation [PR]\n"
      "     Branch 1 = 0.000002 m/s\n"
      "\n"
      " External head boundary elevations\n"
      "\n"
      "   Branch 1\n"
      "     Downstream elevation [ELDH] = 105.250 m\n"
      "\n"
      " Geometry\n"
      "   Surface layer [KT] = 2\n");
}

// Two structures and two withdrawals, of which one each is running. The idle ones are still
// printed, with a flow of 0.00, and the idle withdrawal has an empty list of layers.
TEST(SnapshotHeader, ShowsWhatLeaves) {
  PrintedLake lake;
  lake.scenario.outflow(1, 0, 101);
  lake.scenario.outflow(1, 0, 103);
  lake.scenario.withdrawal(3, 0, 103);
  // Placed on the segment that falls dry below. Its entry is expected under segment 3, the first
  // one that still holds water, and not under 2.
  lake.scenario.withdrawal(2, 0, 103);
  lake.start();
  Branch& branch = lake.model.branches(1);
  // Moves the upstream end of the branch from segment 2 to 3, which affects both the withdrawal on
  // segment 2 and the columns of the tables.
  branch.CUS = 3;
  branch.branch_outlet_count = 2;
  // The structure and the total must agree with the layers set next: 2.5 + 5 = 7.5. Layer 2 is
  // listed as well, with 0.00, because the list of outlet layers starts at the surface layer.
  branch.outlets(1).QSTR = branch.flows.outflow.flow = 7.5;
  branch.flows.QOUT(3) = 2.5;
  branch.flows.QOUT(4) = 5;
  Withdrawal& running = lake.model.withdrawals(1);
  running.QWD = 3;
  running.withdrawal_zone_top = 3;
  running.withdrawal_zone_bottom = 4;
  running.QSW(3) = 2;
  running.QSW(4) = 1;
  lake.step_to(32.5);

  EXPECT_EQ(lake.text_from(name, " Outflows", 18),
            " Outflows\n"
            "   Structure outflows [QSTR]\n"
            "     Branch 1 =     7.50    0.00\n"
            "\n"
            "   Total outflow [QOUT] =    7.50 m^3/s\n"
            "     Outlets\n"
            "       Layer             [KOUT] =      2      3      4\n"
            "       Outflow (m^3/sec) [QOUT] =   0.00   2.50   5.00\n"
            "     Withdrawals\n"
            "       Segment            [IWD] =      3\n"
            "       Outflow (m^3/sec)  [QWD] =   3.00\n"
            "       Layer              [KWD] =      3      4\n"
            "       Outflow (m^3/sec)  [QSW] =   2.00   1.00\n"
            "     Withdrawals\n"
            "       Segment            [IWD] =      3\n"
            "       Outflow (m^3/sec)  [QWD] =   0.00\n"
            "       Layer              [KWD] =\n"
            "       Outflow (m^3/sec)  [QSW] =   0.00\n");
  // The dry segment 2 has left the tables.
  EXPECT_EQ(lake.text_from(name, "Water Surface, m", 4),
            "          Water Surface, m\n\n           4\n     106.500\n");
}

// Percentages are taken of the spatial sum: a volume error of 201 - 200 = 1 is 0.5 % of 200. Where
// that sum is zero the percentage is 0 and nothing is divided, as for branch 1 with its error of
// 3. Volume and mass errors are temporal less spatial, while the energy error is spatial less
// temporal, so the signs must not be unified without changing these texts.
TEST(SnapshotHeader, ComparesWhatThereIsWithTheBooks) {
  PrintedLake lake({.generic = 1, .macrophytes = 1});
  Waterbody& given = lake.scenario.model.waterbodies(1);
  given.balance = {.volume_balance_on = true, .energy_balance_on = true, .mass_balance_on = true};
  given.macrophytes(1).macrophyte_group_on = true;
  lake.start();

  // The lake holds 875000 m3.
  Model& model = lake.model;
  Branch& branch = model.branches(1);
  model.waterbodies(1).balance.VOLSR = 200;
  model.waterbodies(1).balance.VOLTR = 201;
  model.waterbodies(1).ELKT = 106.5;
  branch.volumes.VOLTBR = 3;
  // With 875000 m3 at 10 degrees and the factor 4184 the spatial energy is 3.661E+10 kJ. The books
  // below hold 8.5e6 + 162500 = 8662500, times 4184 is 3.62439E+10, which leaves an error of 1 %.
  model.heat.T1.fill(10);
  branch.energies = {.branch_initial_energy = 8.5e6, .branch_solar_energy = 162500};
  for (const int I : Range{2, 4}) {
    // This also fills layer 4 of segment 2, which lies under its bottom. Such cells must not be
    // counted: 2 g/m3 in 875000 m3 gives exactly the 1750000 g expected, and the 1785000 g in the
    // books are 2 % more.
    for (const int K : Range{2, 4}) model.constituents.start_concentration(K, I, 1) = 2;
  }
  branch.masses.CMBRT(1) = 1785000;
  // Against the 45 g in the books this gives an error of -5 g, or -10 %, the one negative error of
  // the test.
  model.macrophytes.macrophyte_biomass(4, 4, 3, 1) = 50;
  branch.masses.MACMBRT(1) = 45;
  lake.step_to(32.5);

  EXPECT_EQ(lake.text_from(name, "Water Balance", 36),
            "Water Balance\n"
            "   Waterbody 1\n"
            "     Spatial change  [VOLSR]  =  0.20000000E+03 m^3\n"
            "     Temporal change [VOLTR]  =  0.20100000E+03 m^3\n"
            "     Volume error             =  0.10000000E+01 m^3\n"
            "     Percent error            =  0.50000000E+00 %\n"
            "   Branch 1\n"
            "     Spatial change  [VOLSBR] =  0.00000000E+00 m^3\n"
            "     Temporal change [VOLTBR] =  0.30000000E+01 m^3\n"
            "     Volume error             =  0.30000000E+01 m^3\n"
            "     Percent error            =  0.00000000E+00 %\n"
            "\n"
            " Energy Balance\n"
            "   Waterbody 1\n"
            "     Spatially integrated energy   [ESR] =  0.36610000E+11 kJ\n"
            "     Temporally integrated energy  [ETR] =  0.36243900E+11 kJ\n"
            "     Energy error                        =  0.36610000E+09 kJ\n"
            "     Percent error                       =  0.10000000E+01 %\n"
            "   Branch 1\n"
            "     Spatially integrated energy  [ESBR] =  0.36610000E+11 kJ\n"
            "     Temporally integrated energy [ETBR] =  0.36243900E+11 kJ\n"
            "     Energy error                        =  0.36610000E+09 kJ\n"
            "     Percent error                       =  0.10000000E+01 %\n"
            "\n"
            " Mass Balance\n"
            "   Branch 1\n"
            "     C1                 \n"
            "       Spatially integrated mass  [CMBRS] =  0.17500000E+07 g   \n"
            "       Temporally integrated mass [CMBRT] =  0.17850000E+07 g   \n"
            "       Mass error                         =  0.35000000E+05 g   \n"
            "       Percent error                      =  0.20000000E+01 %\n"
            "     C2                 \n"
            "       Spatially integrated mass  [CMBRS] =  0.00000000E+00 g   \n"
            "       Temporally integrated mass [CMBRT] =  0.00000000E+00 g   \n"
            "       Mass error                         =  0.00000000E+00 g   \n"
            "       Percent error                      =  0.00000000E+00 %\n");
  EXPECT_EQ(lake.text_from(name, "[MACMBRS]", 11),
            "       Spatially integrated mass [MACMBRS] =  5.00000000E+01 g \n"
            "       Temporally integrated mass [MACMBRT] =  4.50000000E+01 g \n"
            "       Mass error                         = -5.00000000E+00 g \n"
            "       Percent error                      = -1.00000000E+01 %\n"
            "\n"
            " Geometry\n"
            "   Surface layer [KT] = 2\n"
            "   Elevation   [ELKT] =   106.500 m\n"
            "\n"
            "   Current upstream segment [CUS]\n"
            "     Branch 1 = 2\n");
}

// The cells are numbered 10 x segment + layer, so 43 is layer 3 of segment 4 and a swapped index
// is seen at once. C1 shows a tenth of that number and Total P a fifth of C1: 4.3 and 0.860. Layer
// 4 stays blank for segment 2, whose bottom is layer 3.
TEST(SnapshotTables, ShowTheSurfaceAndThenEachChosenQuantity) {
  PrintedLake lake;
  Model& given = lake.scenario.model;
  lake.scenario.simulate(given.layout.dissolved_oxygen_index);
  given.waterbodies(1).ice.waterbody_ice_computation = true;
  given.waterbodies(1).ice.initial_ice_thickness = 0.1;
  lake.wanted().hydro_output_switch(2) = lake.wanted().hydro_output_switch(7) = true;
  given.labels.hydrodynamic(2).output_scale = given.labels.hydrodynamic(7).output_scale = 100;
  lake.start();
  // Held per second and printed per day, hence the division that brings back 1.500.
  lake.model.sediment.SOD.fill(1.5 / seconds_per_day);
  // Written through the reference that the lookup returns, so that the model's own cells change.
  // Over the step of 60 s the 0.5 becomes 30.000; the scale of 100 would have made it 50.
  const_cast<PerCell&>(hydrodynamic_variable(lake.model, 7)).fill(0.5);
  lake.step_to(32.5);

  // A term of the momentum balance is shown over the step of 60 s, and not at its scale.
  const std::string heading = " Layer  Depth         2         4\n";
  // The depths are those of the middle of each layer. The surface stands 0.5 m above the top of
  // layer 2, which makes that layer 2.5 m thick and its middle 1.25 m deep; the next ones follow
  // at 3.50 and 5.50.
  EXPECT_EQ(
      lake.text_from(name, "Water Surface, m", -1),
      "          Water Surface, m\n\n"
      "           2         4\n"
      "     106.500   106.500\n\n"
      "          Water Surface Deviation (positive downwards), m\n\n"
      "           2         4\n"
      "     -0.5000   -0.5000\n\n"
      "          Ice Thickness, m\n\n"
      "        0.100     0.100\n\n"
      "          Sediment Oxygen Demand, g/m^2/day\n\n"
      "        1.500     1.500\n" +
          page_title + table_opening("    Julian day = ", "   " + pad_right("H2", 43)) + heading +
          "    2    1.25    22.000    42.000\n"
          "    3    3.50    23.000    43.000\n"
          "    4    5.50              44.000\n" +
          table_opening("    Julian day = ", "   " + pad_right("H7", 43)) + heading +
          "    2    1.25    30.000    30.000\n"
          "    3    3.50    30.000    30.000\n"
          "    4    5.50              30.000\n" +
          table_opening("    Julian Date ", "   " + pad_right("C1, g/m^3", 43)) + heading +
          "    2    1.25     2.2       4.2  \n"
          "    3    3.50     2.3       4.3  \n"
          "    4    5.50               4.4  \n" +
          table_opening("    Julian Date ", "    " + pad_right("Total P, g/m^3", 43)) + heading +
          "    2    1.25     0.440     0.840\n"
          "    3    3.50     0.460     0.860\n"
          "    4    5.50               0.880\n");
}

TEST(SnapshotTables, BeginANewPageWhenTheLastIsFull) {
  PrintedLake lake;
  lake.wanted().hydro_output_switch.fill(true);
  lake.start();
  lake.step_to(32.5);

  // With three layers under the surface layer the count runs 31, 45, 59, 73.
  std::string pages;
  // The lines are read back from the file itself, so what is still buffered has to be written
  // first.
  lake.files().flush();
  for (const std::string& line : lake.scenario.files().read_lines(name)) {
    // Only the full "1Title" marks a page, as the header also has a line that begins with 1, that
    // of the constituent inflows.
    if (line.starts_with("1Title")) pages += '|';
    if (line.starts_with(" Layer  Depth")) pages += 'T';
  }
  // Seventeen tables, four to a page and one left over. Switching on one more quantity by default,
  // or adding a line to a table's count, changes this pattern.
  EXPECT_EQ(pages, "|TTTT|TTTT|TTTT|TTTT|T");
}

TEST(SnapshotTables, FollowABottomThatHasMovedDown) {
  PrintedLake lake;
  lake.wanted().snapshot.segments = {2};
  lake.start();
  // Called for its effect alone, while the bottom of segment 2 is still layer 3. The row for layer
  // 4 expected below must therefore come from the grid as it is at the time of printing.
  lake.files();
  lake.model.grid.segment_bottom_layer(2) = 4;
  lake.step_to(32.5);
  EXPECT_THAT(lake.text(name), EndsWith("    3    3.50     0.460\n    4    5.50     0.480\n"));
}

// A limiting factor is printed as the letter and value of the smallest one. On a tie the order
// decides: N goes before L, and P stands where nothing limits and the value is 1.0000.
TEST(SnapshotTables, ShowTheBedThePlantsAndWhatLimitsGrowth) {
  PrintedLake lake({.generic = 1, .algae = 1, .epiphyton = 1, .macrophytes = 1});
  Model& given = lake.scenario.model;
  lake.scenario.simulate(given.layout.algal_index(1));
  given.groups.algae(1).algal_limits_on = true;
  Waterbody& waterbody = given.waterbodies(1);
  waterbody.sediment.sediment_on = lake.wanted().sediment_output_on = true;
  waterbody.epiphyton(1).epiphyton_group_active = waterbody.epiphyton(1).epiphyton_output_switch =
      true;
  waterbody.macrophytes(1) = {.macrophyte_group_on = true, .macrophyte_output_on = true};
  lake.wanted().snapshot.segments = {2};
  lake.start();

  Model& model = lake.model;
  // The arguments are a factor and an amount to add to the cell's number. Layer 2 of segment 2 has
  // the number 22, so it gets 422 here, 22.5 for the epiphyton and 44 for the macrophytes, and no
  // two tables can be mistaken for each other.
  number_cells(model.sediment.SEDC, 1, 400);
  number_cells(model.epiphyton.EPI.slice(1), 1, 0.5);
  MacrophyteState& plants = model.macrophytes;
  number_cells(plants.macrophyte_concentration.slice(1), 2);
  number_cells(plants.macrophyte_column_concentration.slice(1).slice(2));  // 10 x layer + column
  plants.limitations.carbon(2, 2, 1) = 0.5;
  // Light is held per column as well, with the column as the first index: this is column 3 of
  // layer 2. The carbon above has no column, so its 0.5 holds for the layer and shows in column 2,
  // while in column 3 the lower 0.25 of light wins.
  plants.limitations.light(3, 2, 2, 1) = 0.25;
  ProducerLimitations& algae = model.constituents.algal_limitations;
  // Equal on purpose, to fix that nitrogen is named when it limits as much as light does.
  algae.nitrogen(2, 2, 1) = algae.light(2, 2, 1) = 0.1234;
  algae.silica(3, 2, 1) = 0.75;
  // A factor of zero is a valid limit and must be printed as "L  0.0000", not be taken for a value
  // that is absent.
  model.epiphyton.limitations.light(3, 2, 1) = 0;
  lake.step_to(32.5);

  const std::string day = "    Julian Date ";
  const std::string heading = " Layer  Depth         2\n";
  const std::string all = lake.text(name);
  EXPECT_THAT(all, HasSubstr(table_opening(day, "     Organic carbon sediments, g/m^3") + heading +
                             "    2    1.25    422.00\n"
                             "    3    3.50    423.00\n" +
                             table_opening(day, "     Epiphyton, g/m^2") + heading +
                             "    2    1.25     22.50\n"
                             "    3    3.50     23.50\n" +
                             table_opening(day, "     Macrophyte Group #1 g/m^3") + heading +
                             "    2    1.25     44.00\n"
                             "    3    3.50     46.00\n" +
                             page_title));
  // Starts with the page title that ended the expectation above, so the page break between the two
  // macrophyte tables is checked from both sides. Column 2 is blank in layer 3 because it does not
  // reach that deep.
  EXPECT_THAT(
      all,
      EndsWith(page_title + table_opening(day, "     Macrophyte Group #1 Columns g/m^3") +
               "       Segment          2\n"
               " Layer  Depth         2         3\n"
               "    2    1.25     22.00     23.00\n"
               "    3    3.50               33.00\n"
               "       Macrophyte Group #1 Limitation Segment          2\n"
               " Layer  Depth         2         3\n"
               "    2    1.25 C  0.5000 L  0.2500\n"
               "    3    3.50           P  1.0000\n" +
               table_opening("    Julian Date", "    Algal group 1 limiting factor") + heading +
               "    2    1.25 N  0.1234\n"
               "    3    3.50 S  0.7500\n" +
               table_opening("    Julian Date", "    Epiphyton group 1 limiting factor") + heading +
               "    2    1.25 P  1.0000\n"
               "    3    3.50 L  0.0000\n"));
  // In the contour file the columns of the surface layer come first, the shallowest leading.
  EXPECT_EQ(lake.text_from("contour_1.opt", "Macrophytes", 2),
            "                           Macrophytes\n"
            " 0.220000E+02   0.230000E+02   0.320000E+02   0.330000E+02\n");
}

}  // namespace
}  // namespace pelmaridon
