#pragma once

#include <string_view>

#include "model/model.hpp"
#include "support/record.hpp"

namespace pelmaridon {

// How the first line of a snapshot and the line with its count of steps begin.
inline constexpr std::string_view snapshot_first_word = "PELMARIDON ";
inline constexpr std::string_view snapshot_step_count_label = "   Number of iterations [NIT] =";

/// The page that opens a snapshot: the clock, the weather, the flows, the balances and the level.
[[nodiscard]] Record snapshot_header_page(const Model& model, int JW);

}  // namespace pelmaridon
