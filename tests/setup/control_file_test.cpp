/*
 * Reads stored cases, with or without edits, and checks that the model holds what the control file
 * says. Two tests work on the file as a whole: one cuts off its last line to prove that the reader
 * gets that far, the other damages number after number and compares the blamed field with the
 * heading above it. The others compare chosen fields of the Model with the numbers in the case,
 * then the conversions, defaults and overrides that the reader applies. Most go through read_case,
 * which gives a Model; tests that expect a refusal use error_of.
 */
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures/edited_case.hpp"
#include "fixtures/error_message.hpp"
#include "fixtures/paths.hpp"
#include "model/kinetic_flux_names.hpp"
#include "setup/read_model_setup.hpp"
#include "support/number_parser.hpp"
#include "support/text.hpp"

namespace pelmaridon {
namespace {

using Source = InitialValue::Source;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

// The temporary EditedCase lasts until the return expression has been evaluated, so it outlives
// the reading but not the Model that comes back.
Model read_case(std::string_view name, const std::vector<FieldEdit>& edits = {}) {
  return read_model_setup(EditedCase(test_data_path(name), edits).directory());
}

// Takes an existing copy, so a test can damage, read and mend the same one several times.
std::string error_of(const EditedCase& copy) {
  return error_message([&] { read_model_setup(copy.directory()); });
}

// EXPECT_EQ compares doubles exactly, so this has to be the same single division by the 86400
// seconds of a day that gives the values in the model.
constexpr double per_second(double per_day) { return per_day / 86400; }

TEST(ControlFile, EveryCaseIsReadToItsLastLine) {
  int cases = 0;
  // An empty name gives the folder that holds the cases, so a new case is tested without being
  // listed here.
  for (const std::string& folder : {test_data_path(""), example_path("")}) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      // Entries without a control file are not cases and do not count.
      if (!std::filesystem::exists(entry.path() / control_file_name)) continue;
      SCOPED_TRACE(entry.path());
      ++cases;
      const EditedCase copy(entry.path().string());
      EXPECT_EQ(error_of(copy), "no error");

      // With the last line gone, the reader must fail at exactly that line number. A reader that
      // stopped a card too early would not notice the cut, and this test would fail.
      const int lines = static_cast<int>(copy.files().read_lines(control_file_name).size());
      copy.keep_lines(control_file_name, lines - 1);
      EXPECT_EQ(error_of(copy), "hm_con.npt, line " + std::to_string(lines) +
                                    ", card \"unused file\": unexpected end of file");
    }
  }
  // Guards against a wrong folder or file name, with which the loops would pass without having
  // read anything.
  EXPECT_GE(cases, 10);
}

/// Puts letters into each number on the line under a heading, and gives how many there were.
int expect_numbers_named_by(const EditedCase& copy, const std::string& heading, int line,
                            const std::string& data) {
  int numbers = 0;
  // The column moves on by eight before each field, so the first field stands in columns 9 to 16
  // and the first eight columns are passed over.
  int column = 1;
  for (const std::string& name : fields_of_heading(heading)) {
    column += 8;
    const std::string found(columns(data, column, column + 7));
    // Blank entries and words are skipped, since letters in them need not be an error.
    if (trim(found).empty() || !parse_real(found)) continue;
    ++numbers;
    // The reader has no name for these fields and reports them as "unused field", though they must
    // still hold numbers.
    const bool unused = name == "unused" || name.ends_with("_flow_boundary_segment");
    // Exactly eight characters, so that the neighbouring fields stay as they were.
    copy.overwrite(control_file_name, line, column, "     abc");
    EXPECT_THAT(
        error_of(copy),
        AllOf(StartsWith("hm_con.npt, line " + std::to_string(line) + ", columns " +
                         std::to_string(column) + '-' + std::to_string(column + 7)),
              HasSubstr(", " + (unused ? "unused field" : name) + " = \"     abc\": expected a ")));
    // The number goes back before the next one is damaged; otherwise the reader would go on
    // blaming this field.
    copy.overwrite(control_file_name, line, column, found);
  }
  return numbers;
}

// The reader never looks at the headings, so they are a second account of the order of the fields.
TEST(ControlFile, EveryNumberIsTheFieldThatItsHeadingNames) {
  struct Stretch {
    const char* name;
    int first_line;
    int last_line;
    // A lower bound on the numbers tested, so that a change in the file which hides the headings
    // from the search cannot leave the test passing with nothing checked.
    int least_numbers;
  };
  // One case has every family of constituents, and the other every kind of structure.
  for (const auto& [name, first, last, least_numbers] :
       {Stretch{"everything", 15, 871, 250}, Stretch{"cascade", 137, 181, 65}}) {
    const EditedCase copy(test_data_path(name));
    // The lines are taken once, before any damage, so names and numbers come from the stored text.
    const std::vector<std::string> lines = copy.files().read_lines(control_file_name);
    int numbers = 0;
    for (const int heading : Range{first, last}) {
      if (!lines[heading - 2].empty()) continue;
      numbers += expect_numbers_named_by(copy, lines[heading - 1], heading + 1, lines[heading]);
    }
    EXPECT_GE(numbers, least_numbers) << name;
  }
}

TEST(ControlFile, GivesTheRunAndItsGrid) {
  const Model model = read_case("cascade");
  // Titles keep their trailing blanks up to the full 72 characters.
  EXPECT_EQ(model.labels.title_lines(2), pad_right("Sloping river, reservoir, sloping river", 72));
  EXPECT_EQ(model.dimensions.segment_count, 54);
  EXPECT_EQ(model.dimensions.max_withdrawal_entries(), 6);
  EXPECT_EQ(model.time.end_day, 170);
  EXPECT_EQ(model.calendar.calendar_year, 2021);
  EXPECT_EQ(model.step_schedule.periods(1).max_time_step, 20);

  // Branch 3 ends at segment 53 although the grid has 54, because the last one is a boundary
  // segment and not part of the branch.
  EXPECT_EQ(model.branches(3).all_segments(), (Range{38, 53}));
  EXPECT_EQ(model.branches(3).branch_channel_slope, 0.0002);
  EXPECT_TRUE(model.branches(2).branch_upstream_joined_in_line);
  EXPECT_TRUE(model.branches(3).branch_fed_by_branch_outflow);

  // Waterbodies 1 and 3 are set differently in the file, so a reader that gave one waterbody's
  // words to all would be found out.
  const Waterbody& river = model.waterbodies(1);
  const Waterbody& tailwater = model.waterbodies(3);
  EXPECT_EQ(river.heat.longitude, 90);  // which touches the next field
  EXPECT_EQ(river.bottom_elevation, 111.7334);
  EXPECT_TRUE(river.heat.term_by_term_heat_exchange);
  EXPECT_FALSE(tailwater.heat.term_by_term_heat_exchange);
  EXPECT_TRUE(tailwater.heat.solar_radiation_read);
  EXPECT_EQ(river.turbulence.eddy_viscosity_formula, EddyViscosityFormula::tke);
  EXPECT_EQ(tailwater.turbulence.eddy_viscosity_formula, EddyViscosityFormula::parab);
  EXPECT_EQ(model.waterbodies(2).reaeration.waterbody_type, WaterbodyType::lake);
  EXPECT_EQ(tailwater.outputs.kinetic_flux.file_name, "kinetic_flux_3.opt");
}

TEST(ControlFile, GivesTheStructures) {
  const Model model = read_case("cascade");
  // A branch without structures has an empty list, and not slots filled with zeros.
  EXPECT_TRUE(model.branches(1).outlets.empty());
  EXPECT_EQ(model.branches(2).outlets(1).structure_elevation, 103.5);
  EXPECT_TRUE(model.branches(2).outlets(1).structure_point_sink);

  const Pipe& pipe = model.structures.pipes(1);
  // Segment 39 lies in branch 3, whose segments run from 38 to 53, so this pipe ends inside the
  // model, unlike the second spillway below.
  EXPECT_EQ(pipe.downstream.segment, 39);
  EXPECT_EQ(pipe.pipe_manning_n, 0.012);
  EXPECT_TRUE(pipe.lateral);
  EXPECT_TRUE(pipe.pipe_dynamic_on);

  EXPECT_EQ(model.structures.spillways(2).spillway_crest_elevation, 100.2883);
  EXPECT_FALSE(model.structures.spillways(2).downstream.in_model());

  const Gate& gate = model.structures.gates(1);
  EXPECT_FALSE(gate.lateral);
  EXPECT_EQ(gate.free_weir.coefficient, 3.4);
  EXPECT_EQ(gate.gate_control, GateControl::opening_b);

  const Pump& pump = model.structures.pumps(1);
  EXPECT_EQ(pump.pump_off_elevation, 101.9);
  EXPECT_EQ(pump.downstream.placement.rule, InflowPlacement::Rule::by_density);
  EXPECT_EQ(pump.upstream.bottom_layer, 17);
  EXPECT_EQ(model.withdrawals(1).withdrawal_branch, 2);
}

TEST(ControlFile, GivesTheOutputsAndTheFileNames) {
  const Model model = read_case("everything");
  const WaterbodyOutputs& outputs = model.waterbodies(1).outputs;
  EXPECT_THAT(outputs.snapshot.segments, ElementsAre(2, 3, 4, 5, 6, 7, 8, 9, 10, 11));
  EXPECT_EQ(outputs.kinetic_flux.dates(1), 190);
  EXPECT_EQ(model.outputs.time_series.frequencies(2), 0.125);
  // The place of the frequency is kept after the reading, so that a later complaint can still name
  // the line, the columns and the text.
  EXPECT_EQ(outputs.profile.frequency_place().describe(),
            R"(hm_con.npt, line 229, columns 9-16, card "profile frequencies", )"
            R"(profile_frequencies = "     5.0")");
  EXPECT_THAT(model.outputs.time_series_depths, ElementsAre(0, 0, -14));
  EXPECT_EQ(outputs.kinetic_flux_output_list.size(), 74U);
  // Labels are padded on the left to eight characters, and the blanks are part of the value.
  EXPECT_EQ(model.labels.kinetic_flux_short_name(flux::sod_decay), "  SED_73");
  EXPECT_EQ(model.labels.derived(derived::pH).label, "      pH");

  EXPECT_EQ(model.tributaries(1).files.temperature_file_name, "tributary_temperature_1.npt");
  EXPECT_EQ(model.branches(1).downstream.concentration_file_name,
            "downstream_head_concentration_1.npt");
  EXPECT_EQ(outputs.vector.file_name, "vector_plot_1.opt");
  EXPECT_EQ(outputs.spreadsheet.file_name, "spreadsheet_1.opt");
  EXPECT_EQ(model.outputs.time_series_file_name, "time_series.opt");

  EXPECT_TRUE(model.outputs.aux_output.on);
  EXPECT_EQ(model.outputs.aux_output.frequencies(1), 2);
  EXPECT_THAT(model.outputs.aux_output_segments, ElementsAre(6, 11));
  EXPECT_EQ(model.outputs.aux_output_file_name, "water_column.opt");
  // A second case, with the output off, shows that "on" above was read and is not merely a
  // default.
  EXPECT_FALSE(read_case("still").outputs.aux_output.on);
}

TEST(ControlFile, RowsOfConstituentsFollowTheLayout) {
  const Model model = read_case("everything");
  const ConstituentLayout& at = model.layout;
  // Pairs an index computed by the layout with the label expected in that row. If a family of
  // constituents were placed in another order, later labels would no longer match.
  const std::vector<std::pair<int, std::string>> labels{
      {at.generic_index(2), "TRACER"},
      {at.suspended_solids_index(1), "SOLIDS1"},
      {at.phosphate_index, "PO4"},
      {at.iron_index, "Fe"},
      {at.rpom_index, "RPOM"},
      {at.cbod_index(2), "CBOD2"},
      {at.cbod_phosphorus_index(1), "CBOD1_P"},
      {at.cbod_nitrogen_index(2), "CBOD2_N"},
      {at.algal_index(2), "ALGAE2"},
      {at.alkalinity_index, "ALKALIN"},
      {at.zooplankton_index(1), "ZOOPL1"},
      {at.lpom_p_index, "LPOM_P"},
      {at.constituent_count, "RPOM_N"},
  };
  for (const auto& [constituent, label] : labels) {
    EXPECT_EQ(model.labels.constituents(constituent).label, right_justify(label, 8));
  }

  const List<InitialValue>& initial =
      model.waterbodies(1).initial.initial_constituent_concentration;
  // The three checks cover the three ways to begin: a plain value, a vertical profile and a
  // longitudinal profile.
  EXPECT_EQ(initial(at.nitrate_index).value, 0.45);
  EXPECT_EQ(initial(at.dissolved_oxygen_index).source, Source::vertical_profile);
  EXPECT_EQ(initial(at.generic_index(2)).source, Source::longitudinal_profile);
  const BranchBoundaryInputs& inputs = model.branches(1).inputs;
  EXPECT_EQ(inputs.inflow_files.constituent_list.at(1), 3);  // no column for the age
  // Precipitation is not in use in this case, so its list is empty whatever the card says.
  EXPECT_THAT(inputs.precipitation_files.constituent_list, IsEmpty());
}

TEST(ControlFile, RatesBecomePerSecondAndOtherCoefficientsStay) {
  // The edits choose values that separate a conversion from a plain copy. The 2 and 3 after SOD
  // mean the third entry of the second row.
  const Model model = read_case(
      "everything",
      {{"dsi_settling_velocity", "0.7"}, {"segment_rate_multiplier", "2.0"}, {"SOD", "0.5", 2, 3}});
  const KineticGroups& groups = model.groups;
  EXPECT_EQ(groups.generic(1).generic_zero_order_decay, per_second(-1));
  EXPECT_EQ(groups.generic(2).generic_temperature_coefficient, 1.05);
  EXPECT_EQ(groups.solids(1).solids_coagulation_rate, per_second(0.05));
  EXPECT_EQ(groups.algae(2).algal_settling_velocity, per_second(-0.05));
  // Each limb gives two temperatures and then two fractions: the rising one goes from 0.15 to 0.95
  // and the falling one back to 0.05.
  EXPECT_EQ(groups.algae(2).temperature_curve,
            (TemperatureCurve{{6, 21, 0.15, 0.95}, {27, 36, 0.95, 0.05}}));
  EXPECT_EQ(groups.epiphyton(2).epiphyton_rate_value5, per_second(0.004));
  EXPECT_EQ(groups.epiphyton(2).pom_fraction, 0.7);
  EXPECT_EQ(groups.zooplankton(2).zooplankton_algae_preference(1), 0.4);
  EXPECT_EQ(groups.zooplankton(2).zooplankton_zooplankton_preference(1), 1);
  EXPECT_EQ(groups.macrophytes(2).macrophyte_max_growth_rate, per_second(0.14));
  EXPECT_EQ(groups.macrophytes(2).macrophyte_tissue_density, 100000);
  EXPECT_EQ(groups.cbod(2).cbod_settling_velocity, per_second(0.2));
  EXPECT_EQ(groups.oxygen_half_saturation, 0.4);

  const Waterbody& waterbody = model.waterbodies(1);
  EXPECT_EQ(waterbody.kinetics.nitrification_limb, (TemperatureLimb{6, 27, 0.15, 0.95}));
  EXPECT_EQ(waterbody.kinetics.pbsi_settling_velocity, per_second(0.6));
  // Stays as typed, unlike pbsi_settling_velocity just above, which is divided by the seconds of a
  // day.
  EXPECT_EQ(waterbody.kinetics.dsi_settling_velocity, 0.7);
  EXPECT_EQ(waterbody.sediment.sediment_burial_rate, per_second(0.003));
  // With nine entries to a row, the third of row 2 is segment 9 + 3 = 12. Its 0.5 is multiplied by
  // the segment_rate_multiplier of 2.0, which gives 1 per day.
  EXPECT_EQ(model.sediment.SOD(12), per_second(1));
}

TEST(ControlFile, AWordCountsOnlyRightJustifiedAndInCapitals) {
  // Shorter words are right-justified by the edit, so "on" fails by its case alone, and "" stands
  // for a blank field.
  for (const std::string word : {"ON      ", "   ON   ", "on", "", "x     ON"}) {
    SCOPED_TRACE(word);
    const Model model = read_case("everything", {{"volume_balance_word", word},
                                                 {"macrophyte_group_word", word},
                                                 {"wind_off_word", word},
                                                 {"transport_scheme_word", word}});
    const Waterbody& waterbody = model.waterbodies(1);
    EXPECT_FALSE(waterbody.balance.volume_balance_on);
    // The macrophyte word is judged by its end, so "x     ON" turns the group on, while the volume
    // balance compares the whole field and stays off.
    EXPECT_EQ(waterbody.macrophytes(1).macrophyte_group_on, word == "x     ON");
    EXPECT_FALSE(waterbody.wind_off);
    EXPECT_EQ(waterbody.transport_scheme, TransportScheme::third_order);
  }
}

TEST(ControlFile, BlanksInNumbersVanishAndOnlyReaerationImpliesDecimals) {
  // Blanks are dropped wherever they stand, so "2 1 5   " is 215. Digits without a point mean
  // hundredths in the reaeration fields, where 125 becomes 1.25; with the point, "125." stays 125.
  const Model model = read_case("everything", {{"end_day", "2 1 5   "},
                                               {"oxygen_half_saturation", "125"},
                                               {"reaeration_user_coefficient", "125"},
                                               {"reaeration_velocity_exponent", "125."}});
  EXPECT_EQ(model.time.end_day, 215);
  EXPECT_EQ(model.groups.oxygen_half_saturation, 125);
  EXPECT_EQ(model.waterbodies(1).reaeration.reaeration_user_coefficient, 1.25);
  EXPECT_EQ(model.waterbodies(1).reaeration.reaeration_velocity_exponent, 125);
}

TEST(ControlFile, ValuesThatCannotServeAreReplaced) {
  // These values are replaced silently, but the limits are narrow: a time step fraction of 1.5 is
  // cut to 1, whereas a negative one is refused.
  const Model model = read_case("everything", {{"DLTMIN", ""},
                                               {"time_step_fractions", "1.5"},
                                               {"wind_roughness_height", "-1"},
                                               {"kinetics_update_interval", "0"},
                                               {"initial_temperature", "-0.5"}});
  EXPECT_EQ(model.time.DLTMIN, 0.001);
  EXPECT_EQ(model.step_schedule.periods(1).time_step_fraction, 1);
  EXPECT_EQ(model.waterbodies(1).wind_roughness_height, 0.001);
  EXPECT_EQ(model.time.kinetics_update_interval, 1);
  EXPECT_EQ(model.waterbodies(1).initial.initial_temperature.source, Source::none);
}

TEST(ControlFile, WaterQualityOffOverridesEveryWordThatDependsOnIt) {
  const Model model = read_case("everything", {{"water_quality_switch", "OFF"}});
  // The group counts fall to 0 although the file still gives its groups, so code that loops over
  // them has nothing to do.
  EXPECT_EQ(model.dimensions.algal_group_count, 0);
  EXPECT_EQ(model.dimensions.epiphyton_group_count, 0);
  // The layout still has rows for constituents; it is the list of active ones that becomes empty.
  EXPECT_EQ(model.layout.constituent_count, 36);
  EXPECT_THAT(model.constituents.active_constituent_list, IsEmpty());
  EXPECT_THAT(model.tributaries(1).files.constituent_list, IsEmpty());
  EXPECT_FALSE(model.options.aeration_on);
  EXPECT_FALSE(model.options.macrophytes_active);
  EXPECT_FALSE(model.options.derived_output_active);

  const Waterbody& waterbody = model.waterbodies(1);
  EXPECT_FALSE(waterbody.outputs.kinetic_flux.on);
  EXPECT_FALSE(waterbody.kinetics.co2_computed);
  EXPECT_FALSE(waterbody.equation_of_state.dissolved_solids_density());
  EXPECT_EQ(waterbody.initial.initial_sediment.source, Source::none);
  // The initial temperature does not depend on water quality and keeps its source.
  EXPECT_EQ(waterbody.initial.initial_temperature.source, Source::vertical_profile);
}

}  // namespace
}  // namespace pelmaridon
