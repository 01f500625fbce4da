#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "fixtures/edited_case.hpp"
#include "fixtures/error_message.hpp"
#include "fixtures/paths.hpp"
#include "setup/read_model_setup.hpp"

namespace pelmaridon {
namespace {

std::string error_after(const std::vector<FieldEdit>& edits) {
  const EditedCase edited(test_data_path("everything"), edits);
  return error_message([&] { read_model_setup(edited.directory()); });
}

TEST(CoefficientChecks, AnUndefinedFormulaIsAnErrorOnlyWhereItIsUsed) {
  struct Case {
    FieldEdit fault;
    std::string blamed;
    std::vector<FieldEdit> out_of_use;
  };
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
  for (auto [fault, blamed, out_of_use] : cases) {
    SCOPED_TRACE(fault.field);
    EXPECT_THAT(error_after({fault}),
                testing::MatchesRegex("hm_con.npt, line [0-9]+, columns .*" + blamed + " = .*"));
    out_of_use.push_back(fault);
    EXPECT_EQ(error_after(out_of_use), "no error");
  }
}

TEST(CoefficientChecks, TheOxygenDemandNeedsItsCurveWithoutTheSedimentCompartment) {
  EXPECT_THAT(error_after({{"sediment_decay_rate_fraction_1", "0.0"}, {"sediment_switch", "OFF"}}),
              testing::HasSubstr("completes no temperature curve"));
}

}  // namespace
}  // namespace pelmaridon
