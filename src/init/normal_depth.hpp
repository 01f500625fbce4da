#pragma once

#include <optional>

#include "model/loop_cursors.hpp"

namespace pelmaridon {

/// The cross-section of segment I under an elevation, with the widths of the bathymetry [m2].
double area_below_elevation(const Model& model, int JW, int I, double elevation);

/// The depth [m] at which friction balances the branch's slope for a flow [m3/s] through segment I,
/// too large by at most a centimetre. There is none for a flow that is not positive or that the
/// grid cannot hold.
std::optional<double> manning_depth(const Model& model, const LoopCursors& at, int I, double flow);

}  // namespace pelmaridon
