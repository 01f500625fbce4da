#pragma once

#include "boundary/junctions/junction_mapping.hpp"
#include "driver/hydrodynamics/surface_solution.hpp"
#include "driver/hydrodynamics/surface_wind.hpp"
#include "driver/hydrodynamics/velocities.hpp"
#include "driver/hydrodynamics/wall_friction.hpp"
#include "model/model.hpp"
#include "transport/mixing/vertical_mixing.hpp"

namespace pelmaridon {

/// The movement of the water: one attempt at a step of the surface and the velocities.
class Hydrodynamics {
 public:
  explicit Hydrodynamics(Model& model);

  void solve(Model& model, JunctionMapping& junctions);

 private:
  void follow_grid(Model& model);

  SurfaceWind wind_;
  VerticalMixing mixing_;
  WallFriction friction_;
  SurfaceSolution surface_;
  VelocitySolution velocities_;
  PerCell hydrostatic_pressure_;
  int grid_revision_ = -1;
};

}  // namespace pelmaridon
