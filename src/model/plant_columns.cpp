/*
 * Keeps a segment's rooted plants consistent in three forms: column cells per group, the mean of
 * each water layer, and each cell's total over the groups. `seed_plants` drives the work, clearing
 * the segment first and then filling one group after another. Layer means and biomass follow from
 * the column concentrations, so these are written first.
 */
#include "model/plant_columns.hpp"

namespace pelmaridon {
namespace {

/// The mean over the surface cell, in which each column counts once for every layer that it spans.
double surface_cell_concentration(const Model& model, int KT, int I, int group) {
  const MacrophyteState& plants = model.macrophytes;
  double weighted = 0;
  double weights = 0;
  // With `KTI` = 2 and `KT` = 3, column 3 is weighted twice: by the water depth down to the bottom
  // of layer 2, then of layer 3.
  for (const int K : Range{model.surface.KTI(I), KT}) {
    const double depth = model.surface.ELWS(I) - model.grid.layer_top_elevation(K + 1, I);
    for (const int J : model.grid.wet_layers(K, I)) {
      const double weight = plants.macrophyte_bed_width(J, I) * depth;
      weighted += plants.macrophyte_column_concentration(J, KT, I, group) * weight;
      weights += weight;
    }
  }
  // Zero weights, as when no bed has width, give 0 instead of a division by zero.
  return weights != 0 ? weighted / weights : 0.0;
}

// Below the surface layer every column fills the same layer height, so depth cancels and bed width
// alone is the weight.
double submerged_cell_concentration(const Model& model, int K, int I, int group) {
  const MacrophyteState& plants = model.macrophytes;
  double weighted = 0;
  for (const int J : model.grid.wet_layers(K, I)) {
    weighted +=
        plants.macrophyte_column_concentration(J, K, I, group) * plants.macrophyte_bed_width(J, I);
  }
  return weighted / plants.macrophyte_layer_width(K, I);
}

void seed_group(Model& model, const LoopCursors& at, int I, int group, PlantHeight height) {
  MacrophyteState& plants = model.macrophytes;
  const double seed = model.waterbodies(at.JW).macrophytes(group).macrophyte_initial_concentration;
  for (const int K : model.grid.wet_layers(at.KT, I)) {
    for (const int J : plant_columns(model, at.KT, K, I)) {
      // Columns come in ascending order, so the rest can be skipped too. With `KT` = 3, layer 5
      // seeds only column 5; the others keep the zeros of `clear_plants`.
      if (height == PlantHeight::bed_layer && J > K) break;
      plants.macrophyte_column_concentration(J, K, I, group) = seed;
      plants.macrophyte_biomass(J, K, I, group) = seed * plant_cell_volume(model, at.KT, J, K, I);
    }
    plants.macrophyte_concentration(K, I, group) =
        K == at.KT ? surface_cell_concentration(model, K, I, group)
                   : submerged_cell_concentration(model, K, I, group);
  }
}

}  // namespace

double plant_mass(const Model& model, int KT, int I, int group) {
  double mass = 0;
  // Where the surface layer has just sunk under the bed, it still holds the plants.
  for (const int K : Range{KT, std::max(model.grid.segment_bottom_layer(I), KT)}) {
    for (const int J : plant_columns(model, KT, K, I)) {
      mass += model.macrophytes.macrophyte_biomass(J, K, I, group);
    }
  }
  return mass;
}

void update_plant_column_levels(Model& model, const LoopCursors& at, int I) {
  MacrophyteState& plants = model.macrophytes;
  const List<MacrophytePresence>& groups = model.waterbodies(at.JW).macrophytes;
  for (const int K : model.grid.wet_layers(at.KT, I)) {
    // Takes `beds_under`, not `plant_columns`, so that the total of a column too shallow for
    // plants is rewritten as well.
    for (const int J : beds_under(model, at.KT, K, I)) {
      double level = 0;
      for (const int group : groups.numbers()) {
        if (!groups(group).macrophyte_group_on) continue;
        level += plants.macrophyte_column_concentration(J, K, I, group);
      }
      plants.macrophyte_column_level(J, K, I) = level;
    }
  }
}

void clear_plants(MacrophyteState& plants, int I) {
  // Covers groups that are switched off too.
  for (const int group : one_to(plants.groups)) {
    plants.macrophyte_column_concentration.slice(group).slice(I).fill(0);
    plants.macrophyte_biomass.slice(group).slice(I).fill(0);
    plants.macrophyte_net_production.slice(group).slice(I).fill(0);
    plants.macrophyte_concentration.slice(group).slice(I).fill(0);
  }
  plants.macrophyte_column_level.slice(I).fill(0);
}

void seed_plants(Model& model, const LoopCursors& at, int I, PlantHeight height) {
  clear_plants(model.macrophytes, I);
  const double top_layer_depth =
      model.surface.ELWS(I) - model.grid.layer_top_elevation(model.surface.KTI(I) + 1, I);
  // Must be set before seeding: `plant_columns` reads it, both when cells are filled and when
  // their mass is summed.
  model.macrophytes.macrophyte_surface_cell_used(I) =
      top_layer_depth >= macrophyte_min_surface_depth;

  const List<MacrophytePresence>& groups = model.waterbodies(at.JW).macrophytes;
  for (const int group : groups.numbers()) {
    if (!groups(group).macrophyte_group_on) continue;
    seed_group(model, at, I, group, height);
    // Only adds: mass the segment held before stays in the budget.
    model.branches(at.JB).masses.MACMBRT(group) += plant_mass(model, at.KT, I, group);
  }
  // Runs once, after the loop, because each total needs the concentrations of all groups.
  update_plant_column_levels(model, at, I);
}

}  // namespace pelmaridon
