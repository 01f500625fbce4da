#pragma once

#include <string_view>

#include "model/heat_state.hpp"
#include "model/warnings.hpp"
#include "support/directory.hpp"

namespace pelmaridon {

/// Reads the vegetation and the horizon of every segment, and gives `SHADE` its first values. A
/// shade factor above 1, and for a segment whose shade is computed a density of foliage outside 0
/// to 1 or a horizon higher than a right angle, are warned of once for each quantity, and named
/// among the likely causes should the computation fail.
void read_shade_file(HeatState& heat, Warnings& warnings, const Directory& directory,
                     std::string_view file_name);

}  // namespace pelmaridon
