// The readers of the control file, the ancillary control file, the name table and the bathymetry.

#include "fuzz/fuzzer_input.hpp"
#include "setup/read_model_setup.hpp"
#include "support/error.hpp"

// NOLINTNEXTLINE(readability-identifier-naming): libFuzzer calls it by this name
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelmaridon;
  pretend_little_memory();
  const ScratchDirectory files;
  write_sections(data, size,
                 {"hm_con.npt", "HM_con_anc.npt", "graph.npt", "geometry_1.npt", "geometry_2.npt",
                  "geometry_3.npt"},
                 files);
  try {
    read_model_setup(files.directory());
  } catch (const InputError&) {
    // The one allowed way to fail: it names a place.
  }
  return 0;
}
