#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "model/model.hpp"
#include "model/time_series.hpp"
#include "support/directory.hpp"

namespace pelmaridon {

/// The lines before the first record of every series file.
inline constexpr int series_header_lines = 3;

/// The open series of a run.
struct SeriesFiles {
  /// Time steps are cut to meet the records of these.
  std::vector<TimeSeries> pacing;
  /// Wind sheltering and light extinction change slowly: their records wait for one of the others.
  std::vector<TimeSeries> waiting;
  /// Warnings of the set-up that hold only where water enters: each with the flow series, among
  /// the pacing ones, of its inflow. One whose flow is 0 in every record read at start is taken
  /// back.
  std::vector<std::pair<std::size_t, InputWarning>> if_water_flows;
};

/// Opens every series that the model's switches call for, with its first record in force, and ties
/// it to the variables of the model that follow it. An input that is switched off is still read,
/// but its variable stays 0.
SeriesFiles open_series_files(Model& model, const Directory& directory);

}  // namespace pelmaridon
