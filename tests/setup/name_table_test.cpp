/*
 * Checks how the labels of output variables are cut from their names, once through a whole case
 * with an edited name table and then by calling the naming functions directly. Labels have fixed
 * widths and keep their trailing blanks, so the expected texts are padded to the same width.
 */
#include "setup/name_table.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fixtures/edited_case.hpp"
#include "fixtures/paths.hpp"
#include "setup/read_model_setup.hpp"
#include "support/text.hpp"

namespace pelmaridon {
namespace {

TEST(NameTable, GivesNameFormatAndScaleInAllThreeTables) {
  const EditedCase copy(test_data_path("everything"));
  // This gives phosphate the format and the scale expected below: one decimal in eight columns,
  // and 1000.
  copy.overwrite("graph.npt", 26, 45, "  (f8.1)   1000.0");
  const Model model = read_model_setup(copy.directory());
  const OutputLabels& labels = model.labels;

  EXPECT_EQ(labels.hydrodynamic(1).output_format.print(12), "        12");
  EXPECT_EQ(labels.hydrodynamic(15).output_name, pad_right("slope_gravity_term, m^3/s", 43));
  EXPECT_EQ(labels.hydrodynamic(15).output_format.print(12.3), " 0.123E+02");

  const ConstituentLabels& phosphate = labels.constituents(model.layout.phosphate_index);
  EXPECT_EQ(phosphate.short_name, pad_right("PO4", 19));
  EXPECT_EQ(phosphate.output_format.print(12.3), "    12.3");
  EXPECT_EQ(phosphate.output_scale, 1000);
  EXPECT_EQ(labels.derived(23).name_underscored, pad_right("carbonate", 43));
}

TEST(NameTable, ShortNamesAndUnitsAreCutFromAConstituentsName) {
  struct Case {
    std::string name, short_name, underscored, mass_unit, mass_tag;
  };
  // The name ends at the comma and is cut to 19 characters. The unit starts two characters behind
  // the comma and is cut to six, so "Age,days" gives "ays"; without a comma the count starts from
  // 0, and "No comma" gives "o comm". The unit mg/l is turned into g/m^3, and only that unit has a
  // mass tag here.
  const std::vector<Case> cases{
      {"Tracer, g/m^3", "Tracer", "Tracer", "g/m^3", "g"},
      {"Labile DOM, mg/l", "Labile DOM", "Labile_DOM", "g/m^3", "g"},
      {"Total iron , ug/l", "Total iron", "Total_iron", "ug/l", ""},
      {"Age,days", "Age", "Age", "ays", ""},
      {"Coliform, per 100 ml", "Coliform", "Coliform", "per 10", ""},
      {"No comma", "", "", "o comm", ""},
      {"Total dissolved solids, g/m^3", "Total dissolved sol", "Total_dissolved_sol", "g/m^3", "g"},
      {std::string(42, 'x') + ',', std::string(19, 'x'), std::string(19, 'x'), "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConstituentLabels labels;
    name_constituent(labels, c.name);
    EXPECT_EQ(labels.short_name, pad_right(c.short_name, 19));
    EXPECT_EQ(labels.name_underscored, pad_right(c.underscored, 43));
    EXPECT_EQ(labels.mass_unit, pad_right(c.mass_unit, 6));
    EXPECT_EQ(labels.mass_tag, pad_right(c.mass_tag, 4));
  }
}

TEST(NameTable, ADerivedVariableKeepsAtLeastFourCharacters) {
  OutputVariable labels;
  name_derived_variable(labels, "pH, units");
  // The comma is the third character, so a cut there would leave two; the minimum of four keeps
  // the comma and the blank behind it.
  EXPECT_EQ(labels.name_underscored, pad_right("pH,", 43));
  // The same labels are used again, so nothing of the earlier name may remain.
  name_derived_variable(labels, "Dissolved organic carbon, g/m^3");
  EXPECT_EQ(labels.name_underscored, pad_right("Dissolved_organic_carbon", 43));
}

}  // namespace
}  // namespace pelmaridon
