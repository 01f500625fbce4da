#include "init/start_values.hpp"

#include <algorithm>
#include <cmath>

#include "model/cell_geometry.hpp"
#include "model/epiphyton_cover.hpp"
#include "model/plant_columns.hpp"

namespace pelmaridon {
namespace {

/// The air pressure at an elevation [m] over that at sea level, by the standard atmosphere.
double altitude_pressure_factor(double elevation) {
  return std::pow(std::max(1.0 - elevation / 1000.0 / 44.3, 0.0), 5.25);
}

/// Each layer exposes the strip by which it is wider than the next, and the lowest all its width.
void measure_plant_beds(Model& model) {
  MacrophyteState& plants = model.macrophytes;
  const PerCell& width = plants.macrophyte_layer_width = model.geometry.geometry_width;
  for (const Branch& branch : model.branches) {
    for (const int I : branch.all_segments()) {
      const int bed = model.grid.initial_bottom_layer(I);
      for (const int K : one_to(bed)) {
        plants.macrophyte_bed_width(K, I) = K < bed ? width(K, I) - width(K + 1, I) : width(K, I);
      }
    }
  }
}

void start_plants(Model& model) {
  measure_plant_beds(model);
  for (const LoopCursors at : each_branch(model)) {
    model.branches(at.JB).masses.MACMBRT.fill(0);  // a steady start seeds for a second time
    for (const int I : at.segments()) seed_plants(model, at, I, PlantHeight::bed_layer);
  }
}

/// The sum of a quantity times the volume over the active cells of a branch.
double content(const Model& model, const LoopCursors& at, ConstPlane field) {
  double sum = 0;
  for (const int I : at.segments()) {
    for (const int K : model.grid.wet_layers(at.KT, I)) {
      sum += field(K, I) * model.grid.segment_length(I) * model.geometry.cell_area_2(K, I);
    }
  }
  return sum;
}

/// The books hold the latent heat of a cover over the width of the surface that it starts on: the
/// width at the level, which the ice's step will see, and not that of a surface cell that a layer
/// added or removed has just made whole.
void measure_ice_covers(Model& model, const LoopCursors& at) {
  for (const int I : at.segments()) {
    model.heat.ice_cover_width(I) = surface_cell(model, at, I).width;
  }
}

/// [deg C m3]
double ice_heat(const Model& model, const LoopCursors& at) {
  double sum = 0;
  for (const int I : at.segments()) sum += model.heat.ice_heat(I, model.grid.segment_length(I));
  return sum;
}

void open_budgets(Model& model, const LoopCursors& at) {
  Branch& branch = model.branches(at.JB);
  if (model.waterbodies(at.JW).balance.energy_balance_on) {
    branch.energies.branch_initial_energy = content(model, at, model.heat.T2);
    if (model.waterbodies(at.JW).ice.waterbody_ice_computation) {
      branch.energies.branch_initial_energy += ice_heat(model, at);
    }
  }
  for (const int JC : model.constituents.active_constituent_list) {
    branch.masses.CMBRT(JC) =
        content(model, at, model.constituents.constituent_concentration.slice(JC));
  }
}

/// Still water mixes only by its molecules, and not at all along a wall that blocks its face.
void start_at_rest(Model& model) {
  TurbulenceState& turbulence = model.turbulence;
  PerCell& viscosity = turbulence.vertical_eddy_viscosity;
  viscosity.fill(0);
  turbulence.turbulence_state.fill(0);
  for (const LoopCursors at : each_branch(model)) {
    for (const int I : at.transport_faces()) {
      for (const int K : Range{at.KT, model.grid.segment_bottom_layer(I) - 1}) {
        viscosity(K, I) = molecular_viscosity;
        turbulence.turbulence_state(K, I, TurbulenceState::kinetic_energy) =
            minimum_turbulent_energy;
        turbulence.turbulence_state(K, I, TurbulenceState::dissipation_rate) =
            minimum_dissipation_rate;
      }
    }
  }
  for (const BlockedCells& wall : model.grid.blocked_cells) {
    const Range interfaces{std::max(wall.blocked_cell_top_layer, 2) - 1,
                           std::min(wall.blocked_cell_bottom_layer, model.dimensions.layer_count)};
    for (const int K : interfaces) viscosity(K, wall.blocked_cell_segment) = 0;
  }
}

void set_horizontal_dispersion(Model& model) {
  PerCell& dispersion = model.turbulence.horizontal_dispersion;
  dispersion.fill(0);
  for (const LoopCursors at : each_branch(model)) {
    for (const int I : at.interior_faces()) {
      for (const int K : model.grid.face_layers(at.KT, I)) {
        if (model.grid.blocked_cell(K, I)) continue;
        dispersion(K, I) = model.waterbodies(at.JW).horizontal_eddy_diffusivity;
      }
    }
  }
}

void start_water_quality(Model& model) {
  if (model.options.macrophytes_active) start_plants(model);
  for (const LoopCursors at : each_branch(model)) {
    const List<EpiphytonPresence>& groups = model.waterbodies(at.JW).epiphyton;
    for (const int group : groups.numbers()) {
      if (!groups(group).epiphyton_group_active) continue;
      for (const int I : at.segments()) weigh_epiphyton(model, at.KT, I, group);
    }
  }
  for (const int I : one_to(model.dimensions.segment_count)) {
    model.grid.altitude_pressure_factor(I) = altitude_pressure_factor(model.surface.ELWS(I));
  }
}

}  // namespace

void take_start_values(Model& model) {
  for (const LoopCursors at : each_branch(model)) measure_ice_covers(model, at);
  if (!model.options.restart_input_on) {
    for (const LoopCursors at : each_branch(model)) open_budgets(model, at);
    start_at_rest(model);
  }
  set_horizontal_dispersion(model);
  if (model.options.constituents_active) start_water_quality(model);
}

}  // namespace pelmaridon
