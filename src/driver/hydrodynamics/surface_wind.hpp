#pragma once

#include "model/loop_cursors.hpp"

namespace pelmaridon {

/// The drag coefficient of the surface [-]. It rises again in light air, where the surface is
/// aerodynamically smooth; its bands do not join.
double surface_drag(double wind_speed_10m);

/// Turns the measured wind into stress on the water.
class SurfaceWind {
 public:
  explicit SurfaceWind(const Model& model);

  /// Fills `Model::wind` for a branch: the wind at 10 m, its fetch and drag, the stress along and
  /// across each face, and how the stress dies away with depth.
  void compute(Model& model, const LoopCursors& at) const;

 private:
  /// A stretch of open water and what follows from its length alone.
  struct Fetch {
    double length = 0;                ///< [m]
    double wave_period_factor = 0;    ///< the period of waves under a wind of 1 m/s [s]
    double overwater_wind_ratio = 1;  ///< the wind over that water to the wind over land [-]
  };
  struct Exposure {
    Fetch along;
    Fetch against;
  };

  static Fetch describe_fetch(double length);

  List<Exposure> exposures_;  ///< of each segment
};

}  // namespace pelmaridon
