#pragma once

// Unsteady flow within a pipe: the equations of continuity and momentum on a staggered grid,
// linearised about a velocity that is extrapolated in time, and solved implicitly.
//
//   point    0    1    2    3    4    5    6    7    8
//   holds    y    V    y    V    y    V    y    V    y
//                 |<---------- the pipe ------->|
//
// Depths y are at right angles to the axis; the outer two follow from the levels at the ends.

#include "boundary/structures/end_levels.hpp"

namespace pelmaridon {

/// The distance between two velocity points [m].
double pipe_point_spacing(const Pipe& pipe);

/// The largest speed of the last solution [m/s].
double pipe_max_velocity(const PipeSolverState& state);

/// Fills a pipe that has stood without flow to a straight line between the levels, ready for a
/// sub-step of this length [s]. Before its first solution the water is at rest.
void prime_pipe(Pipe& pipe, EndLevels levels, double substep);

/// Advances the pipe's `solver` by one sub-step [s], and returns the mean flow along it [m3/s].
double solve_pipe_flow(Pipe& pipe, EndLevels levels, double substep);

}  // namespace pelmaridon
