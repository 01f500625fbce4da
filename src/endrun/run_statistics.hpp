#pragma once

#include <string_view>

#include "model/model.hpp"
#include "support/record.hpp"

namespace pelmaridon {

/// The repeated steps as a percentage of the accepted ones; 0 before the first.
double violation_percent(const TimeControl& time);

/// The block that ends every snapshot file: the end text, the grid, the steps and the time taken.
Record run_statistics(const Model& model, std::string_view stop_message);

}  // namespace pelmaridon
