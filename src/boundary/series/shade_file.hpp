#pragma once

#include <string_view>

#include "model/heat_state.hpp"
#include "support/directory.hpp"

namespace pelmaridon {

/// Reads the vegetation and the horizon of every segment, and gives `SHADE` its first values.
void read_shade_file(HeatState& heat, const Directory& directory, std::string_view file_name);

}  // namespace pelmaridon
