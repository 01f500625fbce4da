#pragma once

#include "kinetics/water_column.hpp"

namespace pelmaridon {

/// Finds the pH of each cell from its inorganic carbon, alkalinity, temperature and dissolved
/// solids, and splits the carbon into `CO2`, `bicarbonate` and `carbonate`.
///
/// The pH moves in steps of 0.01 from its last value to the lowest step above the true one, rising
/// by at most 2.1 in a call. A cell that has no pH yet starts from 14.
void ph_speciation(WaterColumn& column, PerCellAndGroup& derived_constituents);

}  // namespace pelmaridon
