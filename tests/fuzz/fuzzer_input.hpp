#pragma once

// What the libFuzzer entry points share.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <iostream>
#include <string_view>
#include <sys/resource.h>

#include "fixtures/scratch_directory.hpp"
#include "fuzz/trial.hpp"

namespace pelmaridon {

/// Makes the readers take this for a small machine, so that they refuse large counts.
inline void pretend_little_memory() {
  constexpr rlim_t bytes = 64 << 20;
  const rlimit bounds{bytes, bytes};
  setrlimit(RLIMIT_RSS, &bounds);
}

/// Ends the search, with the input kept, unless the run has ended in one of the allowed ways.
inline void require_allowed_ending(const Verdict& verdict) {
  if (verdict.fault.empty()) return;
  std::cerr << verdict.fault << '\n' << verdict.error_text;
  std::abort();
}

/// Splits an input at its form feeds, and writes the sections to the files of these names.
inline void write_sections(const std::uint8_t* data, std::size_t size,
                           std::initializer_list<std::string_view> names,
                           const ScratchDirectory& files) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  for (const std::string_view name : names) {
    const std::string_view section = rest.substr(0, rest.find('\f'));
    if (!section.empty()) files.write(name, section);
    rest.remove_prefix(std::min(section.size() + 1, rest.size()));
  }
}

}  // namespace pelmaridon
