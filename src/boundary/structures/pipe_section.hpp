#pragma once

// The cross-section of a circular pipe of diameter D that holds water to the depth y [m].

namespace pelmaridon {

/// [m]
double pipe_wetted_perimeter(double y, double D);

/// [m]. A full pipe has a narrow slot above its crown, in which the pressure stands as a free
/// surface (Preissmann), so that one set of equations serves both kinds of flow.
double pipe_top_width(double y, double D);

/// [m2]
double pipe_flow_area(double y, double D);

/// The depth [m] at which `flow` [m3/s] has a Froude number of 1, to a millimetre: 0 without flow,
/// and at most the diameter.
double pipe_critical_depth(double flow, double D);

}  // namespace pelmaridon
