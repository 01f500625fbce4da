/*
 * Makes one attempt at a step in two passes over the branches. The first fills the boundary cells
 * and gathers forces and column sums; the second solves each surface, then the pressure gradient
 * and velocities that depend on it.
 */
#include "driver/hydrodynamics/hydrodynamics.hpp"

#include "driver/hydrodynamics/boundary_cells.hpp"
#include "driver/hydrodynamics/momentum.hpp"
#include "driver/hydrodynamics/pressure.hpp"
#include "driver/hydrodynamics/surface_layer.hpp"

namespace pelmaridon {

Hydrodynamics::Hydrodynamics(Model& model)
    : wind_(model),
      mixing_(model),
      friction_(model.grid.shape),
      surface_(model.grid.shape),
      velocities_(model.grid),
      hydrostatic_pressure_(model.grid.shape) {}

void Hydrodynamics::follow_grid(Model& model) {
  // The stored revision starts at -1, so any revision from 0 up brings about the first clearing
  // and survey.
  if (grid_revision_ == model.grid.revision) return;
  grid_revision_ = model.grid.revision;
  clear_momentum_terms(model.hydro);
  for (const LoopCursors at : each_branch(model)) friction_.survey(model, at);
}

void Hydrodynamics::solve(Model& model, JunctionMapping& junctions) {
  follow_grid(model);

  // All forces come from the old state, so no branch may move before every one has been measured.
  for (const LoopCursors at : each_branch(model)) {
    // Comes first because the density gradient reads the boundary cells like any neighbour.
    prepare_branch_boundaries(model, at, junctions);
    compute_horizontal_density_gradient(model, at, hydrostatic_pressure_);
    wind_.compute(model, at);
    junctions.add_junction_momentum(model, at);
    compute_vertical_mixing_coefficients(model, at, mixing_);
    compute_momentum_terms(model, at, friction_);
    surface_.integrate_columns(model, at);
  }
  for (const LoopCursors at : each_branch(model)) {
    surface_.solve_water_surface(model, at);
    // The surface layer is brought in line with the new surface before pressure and velocities use
    // it.
    update_surface_layer(model, at);
    compute_horizontal_pressure_gradient(model, at, hydrostatic_pressure_);
    velocities_.compute_branch_velocities(model, at, junctions);
  }
}

}  // namespace pelmaridon
