#pragma once

#include "model/loop_cursors.hpp"

namespace pelmaridon {

/// The logarithmic law of the wall, speed = u* / 0.41 x ln(E x height x u* / viscosity).
struct LogLaw {
  double speed = 0;      ///< [m/s]
  double height = 0;     ///< over the bed, at which that speed holds [m]
  double viscosity = 0;  ///< molecular [m2/s]
  double E = 0;          ///< the smoother the bed, the larger [-]

  /// 0 at the shear velocity u*, positive below it [m/s].
  double log_law_residual(double shear_velocity) const;
};

/// The outcome of the search for a shear velocity.
struct LogLawRoot {
  enum class Failure { none, no_upper_bound, no_lower_bound, not_bracketed, not_converged };

  double shear_velocity = 0;  ///< after a failure the last estimate, or 0 without one [m/s]
  Failure failure = Failure::none;
};

/// Brackets the shear velocity and narrows it by bisection.
LogLawRoot solve_log_law(const LogLaw& law);

/// The shear velocity at the bed of segment I, whose bottom layer moves at `speed` [m/s].
///
/// Where the waterbody's roughness is variable, the segment's E and its friction coefficient are
/// made to agree with the result, so that the flow and the closure feel the same bed. A failure
/// gives a warning and moves the waterbody to the plain k-epsilon closure for the rest of the run.
double apply_wall_function(Model& model, const LoopCursors& at, int I, double speed);

}  // namespace pelmaridon
