// The reader of restart files, with the first steps of the run that follows. An input is a list of
// patches to a sound file, since random bytes would not get past the length of the first record.

#include "fuzz/fuzzer_input.hpp"

// NOLINTNEXTLINE(readability-identifier-naming): libFuzzer calls it by this name
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelmaridon;
  constexpr int steps = 6;
  static const EditedCase stopped(case_path("everything"));
  static const std::string sound = prepare_restart(stopped, steps);

  const EditedCase copy(stopped.directory().path());
  copy.files().write("rso.opt", patch_records(sound, {reinterpret_cast<const char*>(data), size}));
  require_allowed_ending(judge_run(copy.files(), steps));
  return 0;
}
