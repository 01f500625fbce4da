// The readers of the series, the initial profiles and the files of the special features, with the
// first steps of the run that follows.

#include "fuzz/fuzzer_input.hpp"

// NOLINTNEXTLINE(readability-identifier-naming): libFuzzer calls it by this name
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelmaridon;
  pretend_little_memory();
  const EditedCase copy(case_path("everything"));
  write_sections(
      data, size,
      {"meteorological_1.npt", "branch_inflow_concentration_1.npt", "branch_outflow_1.npt",
       "shade.npt", "wind_sheltering.npt", "vertical_profile_1.npt", "longitudinal_profile_1.npt",
       "hm_selective.npt", "hm_aerate.npt", "hm_habitat.npt", "hm_envirprf.npt"},
      copy.files());
  constexpr int step_limit = 2;
  require_allowed_ending(judge_run(copy.files(), step_limit));
  return 0;
}
