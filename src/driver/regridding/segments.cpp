#include "driver/regridding/segments.hpp"

#include "driver/regridding/cell_contents.hpp"
#include "driver/regridding/layers.hpp"
#include "model/cell_geometry.hpp"
#include "model/plant_columns.hpp"
#include "transport/heat/shading.hpp"

namespace pelmaridon {
namespace {

constexpr double epiphyton_seed = 0.01;  ///< on a newly wet bed [g/m2]

void set_level(Model& model, const LoopCursors& at, int I, double Z, int KTI) {
  model.surface.Z(I) = Z;
  model.surface.KTI(I) = KTI;
  model.surface.ELWS(I) =
      model.grid.layer_top_elevation(at.KT, I) - model.branches(at.JB).branch_slope_cosine * Z;
  update_surface_cell(model, at, I);
}

/// A dry segment still has the surface cell of the day on which it fell dry, in whatever layer.
void rebuild_column(Model& model, const LoopCursors& at, int I) {
  for (const int K : Range{at.KT + 1, model.dimensions.layer_count - 1}) {
    make_whole_cell(model, at.JW, K, I);
  }
  set_level(model, at, I, model.surface.Z(at.CUS), model.surface.KTI(at.CUS));
  update_layer_depths(model.geometry, model.surface.H1, at.KT, I);
}

/// The cell of the old first segment from which layer K of a new one is filled.
Cell donor_cell(const Grid& grid, const LoopCursors& at, int K) {
  return {std::min(K, grid.segment_bottom_layer(at.CUS)), at.CUS};
}

void fill_with_water(Model& model, const LoopCursors& at, int I) {
  Branch& branch = model.branches(at.JB);
  ConstituentState& state = model.constituents;
  for (const int K : model.grid.wet_layers(at.KT, I)) {
    copy_water(model, donor_cell(model.grid, at, K), {K, I});
    const double volume = model.geometry.cell_volume(K, I);
    branch.energies.branch_initial_energy += model.heat.T1(K, I) * volume;
    for (const int c : state.active_constituent_list) {
      branch.masses.CMBRT(c) += state.solved_concentration(K, I, c) * volume;
    }
    model.sediment.sediment_decay_rate(K, I) =
        model.waterbodies(at.JW).sediment.initial_sediment_decay_rate;
    for (const int group : one_to(model.dimensions.epiphyton_group_count)) {
      model.epiphyton.EPI(K, I, group) = epiphyton_seed;
      model.epiphyton.epiphyton_concentration(K, I, group) =
          epiphyton_seed / model.surface.H1(K, I);
    }
  }
}

void set_in_motion(Model& model, const LoopCursors& at, int I) {
  const Grid& grid = model.grid;
  for (const int K : Range{at.KT, model.dimensions.layer_count}) clear_motion(model, K, I);
  for (const int K : grid.face_layers(at.KT, I)) {
    const Cell donor = donor_cell(grid, at, K);
    model.hydro.U(K, I) = grid.blocked_cell(K, I) ? 0.0 : model.hydro.U(donor.K, donor.I);
    open_to_dispersion(model, at.JW, K, I);
  }

  TurbulenceState& turbulence = model.turbulence;
  for (const int K : Range{at.KT, grid.segment_bottom_layer(I) - 1}) {
    const int donor = std::min(K, grid.segment_bottom_layer(at.CUS) - 1);
    if (grid.blocked_cell(K, I) || !(turbulence.vertical_eddy_viscosity(donor, at.CUS) > 0)) {
      start_calm(model, K, I);
      continue;
    }
    turbulence.vertical_eddy_viscosity(K, I) = turbulence.vertical_eddy_viscosity(donor, at.CUS);
    for (const int slot : {TurbulenceState::kinetic_energy, TurbulenceState::dissipation_rate}) {
      turbulence.turbulence_state(K, I, slot) = turbulence.turbulence_state(donor, at.CUS, slot);
    }
  }
}

/// The cover reaches over the new segment at its thickness, and the books take its latent heat as
/// brought, like the heat of the water.
void wet_segment(Model& model, const LoopCursors& at, int I) {
  model.heat.segment_ice_cover(I) = model.heat.segment_ice_cover(at.CUS);
  model.heat.ICETH(I) = model.heat.ICETH(at.CUS);
  model.heat.ice_cover_width(I) = model.geometry.cell_width(at.KT, I);
  model.branches(at.JB).energies.branch_initial_energy +=
      model.heat.ice_heat(I, model.grid.segment_length(I));
  model.wind.segment_wind_speed(I) = model.wind.segment_wind_speed(at.CUS);
  if (model.heat.shade(I).dynamic_shading) shading(model, at, I);
  fill_with_water(model, at, I);
  set_in_motion(model, at, I);
  if (model.options.macrophytes_active) seed_plants(model, at, I, PlantHeight::surface);
}

/// The step's sources in the segment are booked here, since the balances will no longer see them.
void write_off_contents(Model& model, const LoopCursors& at, int I) {
  Branch& branch = model.branches(at.JB);
  const ConstituentState& state = model.constituents;
  // The water of a segment whose bed lies above the new surface layer has been moved into it.
  const Range layers{at.KT, std::max(model.grid.segment_bottom_layer(I), at.KT)};
  for (const int K : layers) {
    const double volume = model.geometry.cell_area_1(K, I) * model.grid.segment_length(I);
    branch.energies.branch_initial_energy -= model.heat.T1(K, I) * volume;
    for (const int c : state.active_constituent_list) {
      const double source =
          state.kinetic_source_sink(K, I, c) * volume + state.external_source_sink(K, I, c);
      branch.masses.CMBRT(c) +=
          source * model.time.DLT - state.solved_concentration(K, I, c) * volume;
    }
  }
  branch.energies.branch_initial_energy -= model.heat.ice_heat(I, model.grid.segment_length(I));
  if (!model.options.macrophytes_active) return;
  for (const int group : one_to(model.dimensions.macrophyte_group_count)) {
    branch.masses.MACMBRT(group) -= plant_mass(model, at.KT, I, group);
  }
}

void dry_segment(Model& model, int KT, int I) {
  model.surface.Z(I) = model.heat.ICETH(I) = 0;
  model.heat.segment_ice_cover(I) = false;
  for (const int K : Range{KT, model.dimensions.layer_count}) {
    model.heat.T1(K, I) = 0;
    clear_motion(model, K, I);
    clear_constituents(model.constituents, K, I);
  }
  if (model.options.macrophytes_active) clear_plants(model.macrophytes, I);
}

}  // namespace

void add_segments(Model& model, const LoopCursors& at, int first) {
  const Range rebuilt{first - 1, at.CUS - 1};
  for (const int I : rebuilt) rebuild_column(model, at, I);
  interpolate_faces(model, {at.KT, model.dimensions.layer_count - 1}, rebuilt);
  for (const int I : Range{first, at.CUS - 1}) {
    for (const int K : Range{at.KT, model.dimensions.layer_count}) {
      clear_constituents(model.constituents, K, I);
    }
    wet_segment(model, at, I);
  }
  // The old inflow face starts at rest in the layers that reach as deep as the new first segment.
  const Grid& grid = model.grid;
  for (const int K : grid.wet_layers(grid.segment_bottom_layer(first), at.CUS)) {
    model.hydro.U(K, at.CUS - 1) = 0;
  }
  model.branches(at.JB).CUS = first;
}

void remove_segments(Model& model, const LoopCursors& at, int first) {
  const int boundary = first - 1;
  for (const int I : Range{at.CUS, boundary}) write_off_contents(model, at, I);
  for (const int I : Range{at.CUS - 1, boundary}) dry_segment(model, at.KT, I);
  Branch& branch = model.branches(at.JB);
  branch.CUS = first;

  // The surface goes on level into the new boundary segment.
  const PerCell& top = model.grid.layer_top_elevation;
  const double cosine = branch.branch_slope_cosine;
  const double level = top(at.KT, first) - model.surface.Z(first) * cosine;
  set_level(model, at, boundary, (top(at.KT, boundary) - level) / cosine, model.surface.KTI(first));
  interpolate_faces(model, {at.KT, at.KT}, {boundary, boundary});
}

}  // namespace pelmaridon
