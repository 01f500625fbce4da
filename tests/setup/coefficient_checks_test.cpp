/*
 * Edits fields in a copy of the stored case "everything", runs the setup reader on its directory
 * and compares the error message or the warnings with what a coefficient should cause. error_after
 * gives the text of a refusal, and warnings_after the lines from a reading that went through.
 * Several tables also hold edits that make a value harmless, so that the absence of a complaint is
 * tested as well as its presence. The last test looks at the notes that the reader collects on its
 * way, not at the warnings.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "fixtures/edited_case.hpp"
#include "fixtures/error_message.hpp"
#include "fixtures/paths.hpp"
#include "setup/read_model_setup.hpp"
#include "support/input_warnings.hpp"

namespace pelmaridon {
namespace {

// The edited case is a named object so that it outlives the reading of its directory. A reading
// without a fault gives "no error", which the tests compare with literally.
std::string error_after(const std::vector<FieldEdit>& edits) {
  const EditedCase edited(test_data_path("everything"), edits);
  return error_message([&] { read_model_setup(edited.directory()); });
}

// The lines keep the order in which the collector holds the warnings, one string for each, so a
// test can check their number as well as their text. No error is caught here: an edit that makes
// the reader throw fails the test.
std::vector<std::string> warnings_after(const std::vector<FieldEdit>& edits) {
  const EditedCase edited(test_data_path("everything"), edits);
  SetupNotes notes;
  InputWarnings warnings;
  read_model_setup(edited.directory(), notes, warnings);
  std::vector<std::string> lines;
  for (const InputWarning& warning : warnings.all()) lines.push_back(warning.line());
  return lines;
}

TEST(CoefficientChecks, AnUndefinedFormulaIsAnErrorOnlyWhereItIsUsed) {
  // Each case is read twice, first with the fault alone and then with the fault and the edits that
  // take its formula out of use.
  struct Case {
    FieldEdit fault;
    // The field that the message names, which need not be the edited one: a curve broken by its
    // first temperature is blamed on its second fraction.
    std::string blamed;
    // These edits apply together. The sediment decay curve, for one, needs two of them, because
    // switching the compartment off leaves the oxygen demand using the curve.
    std::vector<FieldEdit> out_of_use;
  };
  // The stored nitrification limb has the temperatures 6 and 27 and the fractions 0.15 and 0.95,
  // so 27.0 as its first temperature leaves a limb that spans no degrees. A third value in an edit
  // picks the row of the card, as with the 2 for the second algal group.
  const std::vector<Case> cases{
      {{"nitrification_temperature_1", "27.0"},
       "nitrification_rate_fraction_2",
       {{"nitrification_rate", "0.0"}}},
      {{"sediment_decay_rate_fraction_2", "1.0"},
       "sediment_decay_rate_fraction_2",
       {{"sediment_switch", "OFF"}, {"segment_rate_multiplier", "0.0"}}},
      {{"algal_rate_fraction_3", "0.0", 2},
       "algal_rate_fraction_4",
       {{"algal_growth_coefficient", "0.0", 2},
        {"algal_respiration_coefficient", "0.0", 2},
        {"algal_mortality_coefficient", "0.0", 2}}},
      {{"epiphyton_rate_fraction_1", "0.0"},
       "epiphyton_rate_fraction_2",
       {{"epiphyton_group_word", "OFF"}}},
      {{"zooplankton_falling_lower_fraction", "1.0"},
       "zooplankton_falling_upper_fraction",
       {{"zooplankton_max_ingestion_rate", "0.0"}, {"zooplankton_mortality_coefficient", "0.0"}}},
      {{"cbod_temperature_coefficient", "0.0"},
       "cbod_temperature_coefficient",
       {{"cbod_decay_rate", "0.0"}}},
      {{"organic_oxygen_ratio", "0.0"}, "organic_oxygen_ratio", {{"sediment_switch", "OFF"}}},
      {{"macrophyte_tissue_density", "0.0", 2},
       "macrophyte_tissue_density",
       {{"macrophyte_group_word", "OFF", 2}}},
      {{"macrophyte_frontal_divisor", "0.0"},
       "macrophyte_frontal_divisor",
       {{"macrophyte_drag_coefficient", "0.0"}}},
      {{"macrophyte_rising_lower_fraction", "0.0"},
       "macrophyte_rising_upper_fraction",
       {{"macrophyte_group_word", "OFF"}}},
      {{"algal_chlorophyll_ratio", "0.0"},
       "algal_chlorophyll_ratio",
       {{"water_quality_switch", "OFF"}}},
      {{"generic_temperature_coefficient", "-1.0", 2},
       "generic_temperature_coefficient",
       {{"generic_first_order_decay", "0.0", 2}}},
  };
  // The bindings are copies, not references, because out_of_use is extended below while the table
  // is const.
  for (auto [fault, blamed, out_of_use] : cases) {
    SCOPED_TRACE(fault.field);
    // The expression has to match the whole message. Line and columns are left open, but the " = "
    // after the name tells the blamed field from one whose name merely begins alike.
    EXPECT_THAT(error_after({fault}),
                testing::MatchesRegex("hm_con.npt, line [0-9]+, columns .*" + blamed + " = .*"));
    // The fault stays in the second reading, so "no error" shows that the value is tolerated while
    // unused, and not that it was put right.
    out_of_use.push_back(fault);
    EXPECT_EQ(error_after(out_of_use), "no error");
  }
}

// The counterpart of the sediment row above: here the compartment is off but
// segment_rate_multiplier keeps its stored value, so the oxygen demand still needs the curve and a
// fraction of 0.0 is refused.
TEST(CoefficientChecks, TheOxygenDemandNeedsItsCurveWithoutTheSedimentCompartment) {
  EXPECT_THAT(error_after({{"sediment_decay_rate_fraction_1", "0.0"}, {"sediment_switch", "OFF"}}),
              testing::HasSubstr("completes no temperature curve"));
}

TEST(CoefficientChecks, AValueWithoutMeaningBelowZeroOrOutsideAShareIsWarnedOfOnce) {
  struct Case {
    FieldEdit edit;
    std::string warning;  ///< the card, the field and the text, then the reason; empty for none
  };
  // The three reasons are kept apart so that a row also tests which kind of quantity the reader
  // takes a field for: a rate, another amount or a share.
  const std::string rate = ": is below 0, where a rate has no meaning";
  const std::string amount = ": is below 0, where it has no meaning";
  const std::string share = ": is not between 0 and 1, as a share must be";
  const std::vector<Case> cases{
      {{"algal_mortality_coefficient", "-0.06"},
       R"(line 700, columns 33-40, card "algal rates", algal_mortality_coefficient = "   -0.06")" +
           rate},
      {{"lpom_decay_rate", "-0.08"},
       R"(card "particulate organic matter", lpom_decay_rate = "   -0.08")" + rate},
      {{"SOD", "-1.0", 1, 2}, R"(card "sediment oxygen demand", SOD = "    -1.0")" + rate},
      {{"algal_p_half_saturation", "-0.003", 2},
       R"(line 701, columns 49-56, card "algal rates", algal_p_half_saturation = "  -0.003")" +
           amount},
      {{"organic_oxygen_ratio", "-1.4"},
       R"(card "decay oxygen ratios", organic_oxygen_ratio = "    -1.4")" + amount},
      {{"algal_pom_fraction", "1.7"}, R"(algal_pom_fraction = "     1.7")" + share},
      {{"zooplankton_assimilation_efficiency", "-0.5"},
       R"(zooplankton_assimilation_efficiency = "    -0.5")" + share},
      // The rules give these a meaning below 0: a group that rises, a source.
      {{"algal_settling_velocity", "-0.3"}, ""},
      {{"generic_zero_order_decay", "-0.5"}, ""},
      {{"generic_settling_velocity", "-0.2"}, ""},
      // The digits broken by blanks are warned of already, with the value that they read as.
      {{"algal_mortality_coefficient", "- 0. 06"},
       R"(algal_mortality_coefficient = " - 0. 06": the digits are broken by blanks)"},
  };
  for (const auto& [edit, warning] : cases) {
    // The text belongs in the trace because algal_mortality_coefficient occurs in two rows, once
    // as a plain negative number and once broken by blanks.
    SCOPED_TRACE(edit.field + " = " + edit.text);
    const std::vector<std::string> lines = warnings_after({edit});
    if (warning.empty()) {
      EXPECT_THAT(lines, testing::IsEmpty());
    } else {
      // One matcher in ElementsAre demands exactly one warning. This is what proves "once": the
      // value broken by blanks also reads as negative, yet must not bring a second line.
      EXPECT_THAT(lines, testing::ElementsAre(testing::HasSubstr(warning)));
    }
  }
}

TEST(CoefficientChecks, AnInflowThatBringsNoOxygenIsWarnedOfWhereItsWaterEnters) {
  // The row of dissolved oxygen in the cards that have one row for each constituent. The same row
  // serves the inflow, the tributary and the switch that stops oxygen from being simulated.
  constexpr int oxygen_row = 24;
  const FieldEdit no_oxygen_upstream{"branch_inflow_constituent_word", "OFF", oxygen_row};
  const FieldEdit no_oxygen_in_tributary{"tributary_constituent_word", "OFF", oxygen_row};
  // The upstream warning is spelt out in full, with its place, card, padded field and reason; the
  // other inflows are recognised by a shorter piece of the line.
  const std::string upstream =
      R"(line 551, columns 9-16, card "inflow constituents", branch_inflow_constituent_word = )"
      R"("     OFF": is not "      ON", so this inflow brings water without dissolved oxygen)";
  struct Case {
    std::string what;
    std::vector<FieldEdit> edits;
    // One piece of text for each expected warning, in order. An empty list means that the reading
    // must give no warning at all.
    std::vector<std::string> warnings;
  };
  // The first four rows bring in water without oxygen by different ways. The next three take away
  // the reason to warn: oxygen is not simulated, water quality is off, or the flows are held at 0.
  const std::vector<Case> cases{
      {"upstream", {no_oxygen_upstream}, {upstream}},
      {"a tributary", {no_oxygen_in_tributary}, {R"(card "tributary constituents")"}},
      // Both files of the case leave oxygen out, and neither inflow is in use.
      {"along the branch",
       {{"distributed_tributary_switch", "ON"}},
       {R"(card "distributed tributary constituents")"}},
      {"as rain", {{"precipitation_word", "ON"}}, {R"(card "precipitation constituents")"}},
      {"oxygen not simulated", {no_oxygen_upstream, {"constituent_on_switch", "OFF", 24}}, {}},
      {"no water quality", {no_oxygen_upstream, {"water_quality_switch", "OFF"}}, {}},
      {"flows held at 0",
       {no_oxygen_upstream, no_oxygen_in_tributary, {"flows_off_word", "OFF"}},
       {}},
      // A word warned of already as a misspelt "ON" says where to look: once is enough.
      {"a lower-case keyword",
       {{"branch_inflow_constituent_word", "on", oxygen_row}},
       {R"(branch_inflow_constituent_word = "      on": is "      ON" in lower case)"}},
      {"a tab", {{"tributary_constituent_word", "\tON", oxygen_row}}, {"holds a tab"}},
  };
  for (const auto& [what, edits, warnings] : cases) {
    SCOPED_TRACE(what);
    // Matchers are built from the strings because plain strings would be compared for equality,
    // while the table holds only parts of the lines.
    std::vector<testing::Matcher<std::string>> expected;
    expected.reserve(warnings.size());
    for (const std::string& warning : warnings) expected.push_back(testing::HasSubstr(warning));
    EXPECT_THAT(warnings_after(edits), testing::ElementsAreArray(expected));
  }
}

TEST(CoefficientChecks, AWordForTheDefaultMethodIsNoMistakeButAMisspeltKeywordIs) {
  // None of these words is the keyword "  DETAIL", and all of them select the default without a
  // warning, even "ON" and "OFF", which belong to switches.
  for (const std::string word : {"SIMPLE", "OFF", "ON", "BASIC"}) {
    SCOPED_TRACE(word);
    EXPECT_THAT(warnings_after({{"ice_detail_word", word}}), testing::IsEmpty());
  }
  EXPECT_THAT(warnings_after({{"friction_word", "CHEZ"}, {"transport_scheme_word", "QUICK"}}),
              testing::IsEmpty());
  // The lower-case spelling is singled out because it was most likely meant as the keyword,
  // although it does not count as one.
  EXPECT_THAT(warnings_after({{"ice_detail_word", "detail"}}),
              testing::ElementsAre(testing::HasSubstr(R"(is "  DETAIL" in lower case)")));
  // A switch has two states, and a third word is most likely a slip.
  EXPECT_THAT(warnings_after({{"ice_switch", "YES"}}),
              testing::ElementsAre(testing::HasSubstr("matches no keyword")));
}

TEST(CoefficientChecks, ATabIsNamedWhereItIsTakenForBlanks) {
  // The tab counts as one character: with "0.06" it makes five, so three blanks fill the field to
  // eight. In the raw string \t is a backslash and a letter, which is how the message shows the
  // tab.
  EXPECT_THAT(error_after({{"algal_mortality_coefficient", "\t0.06"}}),
              testing::EndsWith(R"(algal_mortality_coefficient = "   \t0.06": expected a finite )"
                                "number: the field holds a tab, which is no blank; type blanks "
                                "instead"));
  // In a word the tab brings a warning and the reading goes on, whereas in a number it is an
  // error.
  EXPECT_THAT(warnings_after({{"ice_switch", "\tON"}}),
              testing::ElementsAre(testing::HasSubstr(
                  R"(ice_switch = "     \tON": holds a tab, which counts as one character of the )"
                  "word and not as blanks, so it is no keyword")));
}

// The kinetics of what the water carries warm, cool and salt no water, and are left out of the
// causes of water too hot, too cold or too salt; the extinction of light, which puts the sun's heat
// into the water, and the ice are not.
TEST(CoefficientChecks, AKineticsCoefficientIsNoCauseOfWaterTooHotOrTooCold) {
  // Three kinetics coefficients and two that act on heat are given values that the reader accepts
  // but takes note of.
  const EditedCase edited(test_data_path("everything"), {{"rdom_decay_rate", "2.0"},
                                                         {"sediment_burial_rate", "3.0"},
                                                         {"algal_p_half_saturation", "5.0"},
                                                         {"water_extinction", "45.0"},
                                                         {"ice_albedo", "40.0"}});
  SetupNotes notes;
  InputWarnings warnings;
  // The reader is called directly because warnings_after would drop the notes, which are what this
  // test needs.
  read_model_setup(edited.directory(), notes, warnings);
  const std::string of_any = notes.doubts();
  const std::string of_heat = notes.doubts({}, {}, /*of_the_flow=*/false);
  // All five must first appear in the unfiltered text. Without this step, a name absent from
  // of_heat could mean that it had not been noted at all.
  for (const char* field : {"rdom_decay_rate", "sediment_burial_rate", "algal_p_half_saturation",
                            "water_extinction", "ice_albedo"}) {
    EXPECT_THAT(of_any, testing::HasSubstr(std::string(field) + " = "));
  }
  EXPECT_THAT(of_heat, testing::HasSubstr("water_extinction = "));
  EXPECT_THAT(of_heat, testing::HasSubstr("ice_albedo = "));
  EXPECT_THAT(of_heat, testing::Not(testing::HasSubstr("rdom_decay_rate")));
  EXPECT_THAT(of_heat, testing::Not(testing::HasSubstr("sediment_burial_rate")));
  EXPECT_THAT(of_heat, testing::Not(testing::HasSubstr("algal_p_half_saturation")));
}

}  // namespace
}  // namespace pelmaridon
