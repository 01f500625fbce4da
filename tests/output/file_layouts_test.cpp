// Scripts read these files by column, so every line here is written out by hand.

#include <string>

#include <gmock/gmock.h>

#include "fixtures/error_message.hpp"
#include "model/kinetic_flux_names.hpp"
#include "printed_lake.hpp"
#include "support/text.hpp"

namespace pelmaridon {
namespace {

using testing::EndsWith;
using testing::HasSubstr;

// Day 1 is the first of January, so day 32 is the first of February, and the half is noon.
constexpr double first_of_february = 32.5;

TEST(TimeSeriesFile, HasAColumnOfTenCharactersForEverythingSimulated) {
  PrintedLake lake({.generic = 1, .epiphyton = 1, .macrophytes = 1});
  Waterbody& given = lake.scenario.model.waterbodies(1);
  // Settings go into the scenario before start(), the state of the run into lake.model after it;
  // the tests here keep to that order.
  given.ice.waterbody_ice_computation = given.sediment.sediment_on = true;
  given.ice.initial_ice_thickness = 0.1;
  given.macrophytes(1).macrophyte_group_on = true;
  given.outputs.kinetic_flux_output_list = {flux::ldom_decay};
  lake.scenario.model.outputs.time_series_segments = {3};
  lake.scenario.model.outputs.time_series_depths = {3.0};
  lake.start();

  Model& model = lake.model;
  model.flow_check.QC(3) = 4.5;
  model.waterbodies(1).meteorology.SRON = 200;
  model.heat.SHADE(3) = 0.8;
  number_cells(model.epiphyton.EPI.slice(1), 1, 0.5);
  number_cells(model.macrophytes.macrophyte_concentration.slice(1), 2);
  number_cells(model.sediment.SED, 1, 100);
  number_cells(model.sediment.SEDP, 1, 200);
  number_cells(model.sediment.SEDN, 1, 300);
  number_cells(model.sediment.SEDC, 1, 400);
  // The new array is first assigned into the model and decay then refers to it there, so the cell
  // set below is the one the file reads.
  PerCell& decay = model.fluxes.kinetic_fluxes(flux::ldom_decay) = PerCell(model.grid.shape);
  decay(3, 3) = 1e-6;  // In 100000 m3, this is 8.64 kg a day.
  lake.step_to(first_of_february);

  // The depth of 3 m lies in layer 3, which reaches from 2.5 to 4.5 m below the surface at 106.5
  // m. C1 is held as 0.0033 and shown times 1000, D12 is held as 0.33 and shown doubled, and C2 is
  // shown as held.
  EXPECT_EQ(lake.text("time_series_1_seg3.opt"),
            title_text() +
                "      JDAY       DLT      ELWS        T2         U         Q      SRON       EXT"
                "     DEPTH     WIDTH     SHADE     ICETH        C1        C2       EPI       MAC"
                "       SED      SEDP      SEDN      SEDC       D12       F42\n"
                "    32.500     60.00    106.50     33.25      0.33      4.50    212.00      0.35"
                "      6.50    100.00      0.80      0.10       3.3    33.000    33.500    66.000"
                "   133.000   233.000   333.000   433.000     0.660 0.864E+01\n");
  // This file has a column for each of the segments 2 to 4, though the time series above asks for
  // segment 3 alone, and each line ends with a comma.
  EXPECT_EQ(lake.text("wl.opt"),
            "JDAY,SEG   2,SEG   3,SEG   4,\n"
            "    32.500, 106.500, 106.500, 106.500,\n");
}

TEST(TimeSeriesFile, FindsItsLayerByDepthOrByNumber) {
  PrintedLake lake;
  GlobalOutputSchedules& wanted = lake.scenario.model.outputs;
  // The name is cut at its first point, then the place in the list and the segment are added. The
  // place keeps apart the two files of segment 3.
  wanted.time_series_file_name = "a.b.opt";
  wanted.time_series_segments = {3, 3, 4, 2};
  // A negative depth is a layer number without its fraction: -2.7 means layer 2, hence 42.25 in
  // segment 4. Zero is the surface and gives layer 2 as well.
  wanted.time_series_depths = {0, 2.5, -2.7, 4.5};
  lake.start();
  lake.step_to(first_of_february);

  const auto temperature = [&](const char* name) {
    return std::string(trim(columns(lake.text(name, 13), 31, 40)));
  };
  EXPECT_EQ(temperature("a_1_seg3.opt"), "32.25");
  EXPECT_EQ(temperature("a_2_seg3.opt"), "33.25") << "a layer's bottom belongs to the next";
  EXPECT_EQ(temperature("a_3_seg4.opt"), "42.25");
  // Segment 2 ends with layer 3 at 102 m, which is 4.5 m below the surface. A bottom belongs to
  // the next layer, and here there is none, so no row is written.
  EXPECT_EQ(lake.text("a_4_seg2.opt", 13), "") << "this point lies on the bed";
}

TEST(AuxiliaryFiles, ShowTheWaterColumnAndItsMeansByArea) {
  PrintedLake lake({.generic = 1, .zooplankton = 1});
  // Layer 2 is four times as wide as the layers below it, which gives the means their weights, and
  // the width of 0 ends segment 2 at layer 3.
  lake.scenario.widths([](int K, int I) {
    return K == 4 && I == 2 ? 0.0 : K == 2 ? 400.0 : 100.0;
  });
  lake.scenario.model.outputs.aux_output_segments = {2, 3};
  lake.start();
  Model& model = lake.model;
  const int grazer = model.layout.zooplankton_index(1);
  // Layer 2 of segment 2 holds 0.001 x 22 = 0.022, which the water column shows as 0.220.
  model.labels.constituents(grazer).output_scale = 10;
  number_cells(model.constituents.constituent_concentration.slice(grazer), 0.001);
  model.constituents.derived_constituents.slice(derived::pH).fill(7.5);
  // A bottom above the surface layer, 2, leaves segment 3 without a wet layer, so its means are
  // -99.
  model.grid.segment_bottom_layer(3) = 1;
  lake.step_to(first_of_february);

  EXPECT_EQ(
      lake.text("water_column_1.opt"),
      "  Jday99  Segmnt  Dpth_m     T_C   gamma    Zoo1       K      BH      EL    date\n"
      "   32.50       2    1.25   22.25    0.35   0.220       2  800.00  106.00 February 1,2021\n"
      "   32.50       2    3.50   23.25    0.35   0.230       3  200.00  104.00 February 1,2021\n");
  // Layer 2 counts four times as much as layer 3; total phosphorus is not scaled here.
  EXPECT_EQ(lake.text("weight_1.opt", 1, 1),
            "      jday        C1        C2        pH        TP\n");
  // The two layers of segment 2 hold 22 and 23, so C2 is (4 x 22 + 23) / 5 = 22.2. The time series
  // would show twice the 0.222 of total phosphorus.
  EXPECT_EQ(lake.text("weight_1.opt", 2), "    32.500     2.220    22.200     7.500     0.222\n");
  EXPECT_EQ(lake.text("weight_2.opt", 2), "    32.500   -99.000   -99.000   -99.000   -99.000\n");
}

TEST(ProfileFile, DescribesItselfAndThenListsProfiles) {
  PrintedLake lake;
  lake.start();
  lake.step_to(first_of_february);

  // 23 constituents and 23 derived variables; from day 1 to 40 there are 39 x 8 + 1 profiles.
  const std::string name = "profile_1.opt";
  EXPECT_EQ(lake.text(name, 1, 17),
            title_text() +
                "       5       2     313      23      23       4       1       2 T\n"
                "       2       4\n"
                "  ON  ON OFF OFF OFF OFF OFF OFF OFF OFF OFF OFF OFF OFF OFF OFF OFF OFF OFF OFF\n"
                " OFF OFF OFF OFF OFF OFF OFF OFF OFF OFF OFF OFF OFF OFF OFF  ON OFF OFF OFF OFF\n"
                " OFF OFF OFF OFF OFF OFF OFF\n" +
                pad_right("Temperature, \370C", 43) + pad_right("C1, g/m^3", 43) + '\n');
  // The row 1 2 3 36 includes C2, which is active but gets no block because its switch is off.
  // Then come the scale factors, 1000 for C1 and 2 for number 36. Block headings count the places
  // and not the segments: the blocks marked 3 hold segment 4, the second one listed. The first set
  // of blocks has no date; the dated set writes the headings of C1 and D12 in another layout.
  EXPECT_EQ(lake.text(name, 40),
            pad_right("D23, g/m^3", 43) +
                "\n"
                "   1   2   3  36\n"
                "      1.   1000.      1.      1.      1.      1.      1.      1.      1.      1.\n"
                "      1.      1.      1.      1.      1.      1.      1.      1.      1.      1.\n"
                "      1.      1.      1.      1.      1.      1.      1.      1.      1.      1.\n"
                "      1.      1.      1.      1.      1.      2.      1.      1.      1.      1.\n"
                "      1.      1.      1.      1.      1.      1.      1.\n"
                "   3   4\n"
                "    2.00    2.00    2.00    2.00    2.00\n"
                "TEMP       2\n"
                "     22.25     23.25\n"
                "TEMP       3\n"
                "     42.25     43.25     44.25\n"
                "C1         2\n"
                " 0.220000E+01  0.230000E+01\n"
                "C1         3\n"
                " 0.420000E+01  0.430000E+01  0.440000E+01\n"
                "D12        2\n"
                " 0.440000E+00  0.460000E+00\n"
                "D12        3\n"
                " 0.840000E+00  0.860000E+00  0.880000E+00\n"
                "  32.500  Fe  1, 2021   2 -0.5000       1\n"
                "TEMP       2\n"
                "     22.25     23.25\n"
                "TEMP       3\n"
                "     42.25     43.25     44.25\n"
                "      C1   2\n"
                " 0.220000E+01   0.230000E+01\n"
                "      C1   3\n"
                " 0.420000E+01   0.430000E+01   0.440000E+01\n"
                "     D12   2\n"
                " 0.440000E+00   0.460000E+00\n"
                "     D12   3\n"
                " 0.840000E+00   0.860000E+00   0.880000E+00\n");
}

TEST(ProfileFile, ShowsTheSwitchesButNoBlocksOfAWaterQualityThatIsOff) {
  PrintedLake lake;
  activate_constituents(lake.scenario.model, {});
  lake.scenario.model.options.constituents_active = false;
  lake.start();
  lake.step_to(first_of_february);

  EXPECT_THAT(lake.text("profile_1.opt", 12, 1), EndsWith("       1       1       2 F\n"));
  EXPECT_THAT(lake.text("profile_1.opt", 14, 1), testing::StartsWith("  ON  ON OFF"));
  // Temperatures are written without an exponent, so an E+0 could only come from a constituent or
  // derived block.
  EXPECT_THAT(lake.text("profile_1.opt"), testing::Not(HasSubstr("E+0")));
}

TEST(ProfileFile, ShowsTheLastThreeColumnsOfEachOutputWordAsWritten) {
  PrintedLake lake;
  // Only the last three of the eight columns are shown. ON at the left therefore gives three
  // blanks, just as the empty word does, and the two together make the eight blanks after the
  // second ON.
  lake.wanted().constituent_output_word(2) = "ON      ";  // not right-justified, so off
  lake.wanted().constituent_output_word(3) = "        ";
  lake.wanted().derived_output_word(1) = "     off";
  lake.start();

  const auto words = [](int count, std::string_view word) {
    std::string text;
    for (int n = 0; n < count; ++n) text.append(" ").append(word);
    return text;
  };
  // Sixteen OFF fill the first row up to twenty. The second begins with the last four
  // constituents, then comes D1 with its small letters kept, and D12 still has its ON.
  EXPECT_EQ(lake.text("profile_1.opt", 14, 3),
            "  ON  ON        " + words(16, "OFF") + "\n" + words(4, "OFF") + " off" +
                words(10, "OFF") + "  ON" + words(4, "OFF") + "\n" + words(7, "OFF") + "\n");
}

TEST(ProfileFile, RefusesAFrequencyOfZeroOnlyWhereTheRunReachesIt) {
  // The run ends on day 40, so it reaches day 20 but not day 50.
  for (const double date : {20.0, 50.0}) {
    PrintedLake lake;
    OutputSchedule& profile = lake.wanted().profile;
    profile.dates.push_back(date);
    profile.frequencies.push_back(0);
    for (const int line : {7, 8}) {
      profile.frequency_places.push_back({.file = "hm_con.npt", .line = line});
    }
    lake.start();
    // The refusal comes from files(), after start() has gone through with the same schedule.
    EXPECT_EQ(error_message([&] { lake.files(); }),
              date < 40 ? "hm_con.npt, line 8: the profiles need a frequency above 0" : "no error");
  }
}

TEST(SpreadsheetFile, HasAnElevationAndAValueForEachSegment) {
  PrintedLake lake;
  lake.start();
  lake.step_to(first_of_february);

  // Depths are those of the layer centres: layer 2 is 2.5 m deep, so its centre is at 1.25 m, or
  // 106.5 - 1.25 = 105.25 m. Segment 2 has no layer 4; its elevation is still written, with -99.00
  // for the value, so that segment 4 keeps its columns.
  EXPECT_EQ(lake.text("spreadsheet_1.opt"),
            "Constituent                           Julian_day     Depth Elevation  Seg_2   "
            "Elevation  Seg_4  \n"
            "Temperature                               32.500     1.250   105.250     22.25   "
            "105.250     42.25\n"
            "Temperature                               32.500     3.500   103.000     23.25   "
            "103.000     43.25\n"
            "Temperature                               32.500     5.500   101.000    -99.00   "
            "101.000     44.25\n"
            "C1                                        32.500     1.250   105.250     2.200   "
            "105.250     4.200\n"
            "C1                                        32.500     3.500   103.000     2.300   "
            "103.000     4.300\n"
            "C1                                        32.500     5.500   101.000    -99.00   "
            "101.000     4.400\n"
            "Total_P                                   32.500     1.250   105.250     0.440   "
            "105.250     0.840\n"
            "Total_P                                   32.500     3.500   103.000     0.460   "
            "103.000     0.860\n"
            "Total_P                                   32.500     5.500   101.000    -99.00   "
            "101.000     0.880\n");
}

TEST(VectorFile, HoldsTheGridOnceAndFiveRecordsForEachDate) {
  PrintedLake lake;
  lake.start();
  // With a scale of 1 the value names its cell: 22 is layer 2 of segment 2. The factor of -0.5
  // below tells the second array from the first.
  number_cells(lake.model.hydro.U);
  number_cells(lake.model.hydro.W, -0.5);
  lake.step_to(first_of_february);

  // The records of cells go through layers 2 to 5 of one segment after the other, including those
  // under the bed: segment 2 ends at layer 3, yet 24 and 25 are listed.
  EXPECT_EQ(lake.text("vector_1.opt"),
            title_text(1, 11, " ") +
                " 2 2 2 2 2\n"
                " 3 3 4 4 4\n"
                " 2 4 500 500 500 500 500\n"
                " New date  32.5  February  1, 2021 2 2\n"
                " -0.5 -0.5 -0.5\n"
                " 106 104 102 100 106 104 102 100 106 104 102 100\n"
                " 22 23 24 25 32 33 34 35 42 43 44 45\n"
                " -11 -11.5 -12 -12.5 -16 -16.5 -17 -17.5 -21 -21.5 -22 -22.5\n");
}

TEST(ContourFile, InBlocksHasOneForEachQuantityAndSegment) {
  PrintedLake lake;
  lake.scenario.tributary(3, 0, 0, {{1, 0.0}, {2, 0.0}});
  lake.start();
  Model& model = lake.model;
  model.tributaries(1).QTR = 1.5;
  model.tributaries(1).TTR = 12;
  // Both constituents get this value, but the file has one line for it, since only C1 is switched
  // on for output. It appears as held, without the factor of 1000.
  model.tributaries(1).CTR.fill(0.007);
  model.branches(1).flows.QIN = 3;
  model.branches(1).flows.outflow.flow = 4;
  model.flow_check.QC.fill(-2);
  number_cells(model.surface.BHR1);
  lake.step_to(first_of_february);

  // Sets the label against the right edge of 38 columns. It must not be longer: the difference is
  // unsigned and would wrap round to a huge count. A label padded to 38 gets no blanks in front
  // and so stands at the left.
  const auto block = [](const std::string& label, const std::string& values) {
    return std::string(38 - label.size(), ' ') + label + '\n' + values + '\n';
  };
  const std::string C1 = pad_right("C1, g/m^3", 38);
  // U, temperature and C1 have a block for each segment with a value for each of its layers, so
  // segment 2 has two. BHR begins one layer lower, at 23. Quantities with one value for a segment,
  // such as KTI, share one block, and so do the eight values of total phosphorus. A minus sign
  // takes the place of the leading blank.
  EXPECT_EQ(lake.text("contour_1.opt"),
            title_text() +
                "       1\n"
                "       5         5\n"
                "       2         4\n"
                "       3         4         4\n"
                " 0.500000E+03   0.500000E+03   0.500000E+03   0.500000E+03   0.500000E+03\n"
                " 0.200000E+01   0.200000E+01   0.200000E+01   0.200000E+01   0.200000E+01\n"
                "       2\n"
                "C1                 \n"
                "C2                 \n"
                "New date      32.5000      February      1     2021\n"
                "       2\n"
                " 0.150000E+01\n"
                " 0.120000E+02\n"
                " 0.700000E-02\n"
                "       2\n"
                " 0.300000E+01   0.400000E+01\n" +
                block("BHR", " 0.230000E+02") + block("BHR", " 0.330000E+02   0.340000E+02") +
                block("BHR", " 0.430000E+02   0.440000E+02") +
                block("U", " 0.220000E+00   0.230000E+00") +
                block("U", " 0.320000E+00   0.330000E+00   0.340000E+00") +
                block("U", " 0.420000E+00   0.430000E+00   0.440000E+00") +
                block("QC", "-0.200000E+01  -0.200000E+01  -0.200000E+01") +
                block("Z", "-0.500000E+00  -0.500000E+00  -0.500000E+00") +
                block("KTI", "       2         2         2") +
                block("Temperature", " 0.222500E+02   0.232500E+02") +
                block("Temperature", " 0.322500E+02   0.332500E+02   0.342500E+02") +
                block("Temperature", " 0.422500E+02   0.432500E+02   0.442500E+02") +
                block(C1, " 0.220000E+01   0.230000E+01") +
                block(C1, " 0.320000E+01   0.330000E+01   0.340000E+01") +
                block(C1, " 0.420000E+01   0.430000E+01   0.440000E+01") +
                block(pad_right("Total P, g/m^3", 38),
                      "     0.440       0.460       0.640       0.660       0.680       0.840"
                      "       0.860       0.880"));
}

TEST(ContourFile, InZonesIsARectangularMeshEvenOverADryBed) {
  PrintedLake lake;
  lake.wanted().contour_point_layout_on = true;
  lake.start();
  Model& model = lake.model;
  model.hydro.RHO.fill(999);
  // This makes segment 3 dry, between wet neighbours.
  model.grid.segment_bottom_layer(3) = 1;
  lake.step_to(first_of_february);

  const std::string name = "contour_1.opt";
  // Shared by the points at the surface and at the centre of layer 2. C1 appears as held, 0.0022,
  // and not times 1000 as in the blocks.
  const std::string upper =
      "  0.220000E+00 -0.220000E-01  0.222500E+02  0.999000E+03  0.100000E+03  0.220000E-02"
      "  0.220000E+02\n";
  const std::string lower =
      "  0.230000E+00 -0.230000E-01  0.232500E+02  0.999000E+03  0.100000E+03  0.230000E-02"
      "  0.230000E+02\n";
  const std::string none =
      " -0.990000E+02 -0.990000E+02 -0.990000E+02 -0.990000E+02 -0.990000E+02 -0.990000E+02"
      " -0.990000E+02\n";
  // The two layers of segment 2 make four points: the surface at 106.5 m, the centres at 105.25
  // and 103 m, and the bed at 102 m. The two end points repeat the values of the nearest layer.
  EXPECT_EQ(
      lake.text(name, 1, 7),
      " TITLE=\"PELMARIDON\"\n"
      R"(VARIABLES="Distance, m","Elevation, m","U","W","T","RHO", "HABITAT" ,"      C1","      C2")"
      "\n"
      "ZONE T=\"   32.500\" I=  5 J=  4 F=POINT\n"
      " 0.250000E+03  0.106500E+03" +
          upper + " 0.250000E+03  0.105250E+03" + upper + " 0.250000E+03  0.103000E+03" + lower +
          " 0.250000E+03  0.102000E+03" + lower);
  EXPECT_THAT(lake.text(name, 8, 1), EndsWith(none));
  // The last column lies beyond the branch, and ends on the bed of the segment before it.
  EXPECT_EQ(lake.text(name, 3 + 5 * 4),
            " 0.150000E+04  0.100000E+03" + none +
                "TEXT X=0.75, y=0.85, H=2.8,ZN=   1, C=BLACK,T= \" 2/ 1/2021\"\n"
                "TEXT X=0.75, y=0.90, H=2.8,ZN=   1, C=BLACK,T= \"Julian Day    32.500\"\n");
}

TEST(KineticFluxFiles, ShowMeanRatesAndThenBeginANewInterval) {
  PrintedLake lake;
  lake.wanted().kinetic_flux_output_list = {flux::ldom_decay, flux::rdom_decay};
  lake.start();
  KineticFluxes& fluxes = lake.model.fluxes;
  PerCell& rate = fluxes.kinetic_fluxes(flux::ldom_decay) = PerCell(lake.model.grid.shape);
  rate.fill(1e-6);
  // This copies the rates and then refers to the copy in the model, so that numbering the
  // integrals leaves the rates alone.
  PerCell& integral = fluxes.kinetic_flux_integrals(flux::ldom_decay) = rate;
  // Layer 2 of segment 2 gets 500 x 22 = 11000 g, or 11 kg in half a day, which is 22 kg a day.
  number_cells(integral, 500);  // Over half a day, v kg a day.
  lake.step_to(1.5);

  const std::string date =
      "New date      1.500   January 1, 2021   Julian Date = 1 days 12.00 hours";
  // The tables show segments 2 and 4 only, with a blank where segment 2 has no layer 4. The second
  // flux was given no array here and counts as zero.
  EXPECT_EQ(lake.text("kinetic_flux_1.opt"), '\n' + title_text() + '\n' + date + "           " +
                                                 pad_right("LDOM decay - sink, kg/day", 45) +
                                                 "\n\n"
                                                 "            2         4\n"
                                                 "  2 0.220E+02 0.420E+02\n"
                                                 "  3 0.230E+02 0.430E+02\n"
                                                 "  4           0.440E+02\n"
                                                 "\n" +
                                                 date + "           " +
                                                 pad_right("RDOM decay - sink, kg/day", 45) +
                                                 "\n\n"
                                                 "            2         4\n"
                                                 "  2 0.000E+00 0.000E+00\n"
                                                 "  3 0.000E+00 0.000E+00\n"
                                                 "  4           0.000E+00\n");

  // Writing has set the integrals back to zero, so these 500 g stand alone: 0.5 kg in a quarter of
  // a day is 2 kg a day.
  integral(3, 3) += 500;
  lake.step_to(1.75);
  // The sums take in all wet cells, segment 3 too: 45 + 99 + 129 = 273 kg a day.
  EXPECT_EQ(lake.text("kflux_jw1.opt"),
            "JDAY,  ELTM,     F42,     F44,\n"
            "     1.500,   0.500,  0.2730E+03,  0.0000E+00,\n"
            "     1.750,   0.250,  0.2000E+01,  0.0000E+00,\n");
  EXPECT_EQ(rate(3, 3), 1e-6) << "the sediments read some of the fluxes in the next step";
}

TEST(FlowBalanceFile, HasRowsOnlyOnContourDates) {
  for (const bool contours : {true, false}) {
    PrintedLake lake;
    lake.scenario.model.waterbodies(1).balance.volume_balance_on = true;
    lake.wanted().contour.on = contours;
    lake.wanted().contour.dates(1) = 3;
    lake.start();
    // All values differ, because the file has its columns in another order than the members here:
    // volpr, for one, comes before volout. Signs are written as held.
    lake.model.branches(1).volumes = {.VOLIN = 1e6,
                                      .volout = -3e5,
                                      .volpr = 20,
                                      .voltrb = 7,
                                      .voldt = 6,
                                      .volwd = -4,
                                      .VOLEV = -5};
    lake.step_to(2.75);
    // This second step adds no row: with contours on the file has the one of day 2.750, without
    // them only its heading.
    lake.step_to(3);

    const std::string row =
        "     2.750,   1,   0.10000000E+07,   0.20000000E+02,  -0.30000000E+06,  -0.40000000E+01,"
        "  -0.50000000E+01,   0.60000000E+01,   0.70000000E+01,\n";
    EXPECT_EQ(lake.text("flowbal.opt"),
              " JDAY,WB,VOLIN(m3),volpr(m3),volout(m3),volwd,volev,voldt,voltrb\n" +
                  (contours ? row : ""));
  }
}

}  // namespace
}  // namespace pelmaridon
