/*
 * Building blocks for adding or removing a cell of the grid: they set its full-layer geometry,
 * fill it from another cell, empty it, or give it starting values for turbulence and dispersion.
 * Each works on single cells, writes straight into the shared model state and leaves the order of
 * calls to its caller. Copying leaves the source as it was, whereas moving flux records empties
 * it.
 */
#include "driver/regridding/cell_contents.hpp"

#include <algorithm>
#include <utility>

namespace pelmaridon {

// Treats the cell as filled to the full height of its layer, so both `H1` and `H2` take that
// height. The layer below must have a height too, since the distance between centres averages the
// two: 2 m over 1 m gives 1.5 m.
void make_whole_cell(Model& model, int JW, int K, int I) {
  const Waterbody& waterbody = model.waterbodies(JW);
  const double height = waterbody.waterbody_layer_height(K);
  CellGeometry& geometry = model.geometry;
  const double area = waterbody.trapezoidal_layers ? geometry.layer_area(K, I)
                                                   : geometry.saved_geometry_width(K, I) * height;
  model.surface.H1(K, I) = model.surface.H2(K, I) = height;
  geometry.layer_centre_distance_1(K, I) = 0.5 * (height + waterbody.waterbody_layer_height(K + 1));
  geometry.cell_area_1(K, I) = area;
  geometry.cell_volume(K, I) = area * model.grid.segment_length(I);
  // Under the bed the width is 0, which is how a bottom cell finds the bed that it exposes.
  geometry.cell_width(K, I) =
      K <= model.grid.initial_bottom_layer(I) ? geometry.geometry_width(K, I) : 0.0;
}

// Both temperature fields receive the source's `T1`, so the new cell starts with no difference
// between them.
void copy_water(Model& model, Cell from, Cell to) {
  model.heat.T1(to.K, to.I) = model.heat.T2(to.K, to.I) = model.heat.T1(from.K, from.I);
  model.hydro.RHO(to.K, to.I) = model.hydro.RHO(from.K, from.I);

  ConstituentState& state = model.constituents;
  for (const int c : state.active_constituent_list) {
    const double concentration = state.solved_concentration(from.K, from.I, c);
    // The solved value keeps its sign while the other is held at zero or above: -0.02 is stored as
    // -0.02 here and as 0 in `constituent_concentration`.
    state.solved_concentration(to.K, to.I, c) = concentration;
    state.constituent_concentration(to.K, to.I, c) = std::max(concentration, 0.0);
  }
  for (const int variable : one_to(derived_constituent_count)) {
    state.derived_constituents(to.K, to.I, variable) =
        state.derived_constituents(from.K, from.I, variable);
  }
}

void clear_constituents(ConstituentState& state, int K, int I) {
  for (ConstituentField* field :
       {&state.start_concentration, &state.solved_concentration, &state.kinetic_source_sink}) {
    // These fields are filled without regard to the active list, unlike
    // `constituent_concentration` below.
    std::ranges::fill(field->cell(K, I), 0.0);
  }
  for (const int c : state.active_constituent_list) state.constituent_concentration(K, I, c) = 0;
}

// Zeroes even the turbulent energy and dissipation rate, so calling it after `start_calm` on the
// same cell would undo that function's minimum values.
void clear_motion(Model& model, int K, int I) {
  TurbulenceState& turbulence = model.turbulence;
  for (PerCell* field : {&model.hydro.U, &model.hydro.W, &turbulence.vertical_eddy_viscosity,
                         &turbulence.transport_vertical_diffusivity,
                         &turbulence.horizontal_dispersion, &model.wind.wind_stress_decay}) {
    (*field)(K, I) = 0;
  }
  turbulence.turbulence_state(K, I, TurbulenceState::kinetic_energy) = 0;
  turbulence.turbulence_state(K, I, TurbulenceState::dissipation_rate) = 0;
}

void start_calm(Model& model, int K, int I) {
  TurbulenceState& turbulence = model.turbulence;
  // The factor turns the starting values into 0 for a blocked cell.
  const double open = model.grid.blocked_cell(K, I) ? 0.0 : 1.0;
  turbulence.vertical_eddy_viscosity(K, I) = open * molecular_viscosity;
  turbulence.turbulence_state(K, I, TurbulenceState::kinetic_energy) =
      open * minimum_turbulent_energy;
  turbulence.turbulence_state(K, I, TurbulenceState::dissipation_rate) =
      open * minimum_dissipation_rate;
}

void move_flux_records(Model& model, int JW, int from, int to, int I) {
  for (const int flux : model.waterbodies(JW).outputs.kinetic_flux_output_list) {
    PerCell& integral = model.fluxes.kinetic_flux_integrals(flux);
    // An integral is a running total and is added to the destination, while a rate replaces what
    // was there: with 3 moving onto 5, the integral becomes 8 and the rate 3. Fields without
    // storage are skipped.
    if (!integral.empty()) integral(to, I) += std::exchange(integral(from, I), 0.0);
    PerCell& rate = model.fluxes.kinetic_fluxes(flux);
    if (!rate.empty()) rate(to, I) = std::exchange(rate(from, I), 0.0);
  }
}

// Restores the waterbody's own coefficient, for instance after `clear_motion` has set it to zero;
// a blocked cell stays at 0.
void open_to_dispersion(Model& model, int JW, int K, int I) {
  model.turbulence.horizontal_dispersion(K, I) =
      model.grid.blocked_cell(K, I) ? 0.0 : model.waterbodies(JW).horizontal_eddy_diffusivity;
}

}  // namespace pelmaridon
