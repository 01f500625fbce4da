/*
 * Redistributes attached plant matter between the surface layer `KT` and its neighbour when the
 * surface has moved by one layer. The split functions share out what `KT + 1` holds, and the merge
 * functions gather `KT - 1` into `KT`. Amounts are worked out from cell volumes, widths and
 * thicknesses, so the new geometry must be in place before any of them runs. Epiphyton is divided
 * by the substrate area it covers, macrophytes by the volume in which they stand.
 */
#include "driver/regridding/attached_plants.hpp"

#include <utility>

#include "model/plant_columns.hpp"

namespace pelmaridon {
namespace {

// Overwrites the destination and leaves zeros at the source, so anything still needed from `to`
// must be read beforehand.
void move_epiphyton(EpiphytonState& state, int from, int to, int I, int group) {
  for (PerCellAndGroup* field :
       {&state.EPI, &state.epiphyton_mass, &state.epiphyton_concentration}) {
    (*field)(to, I, group) = std::exchange((*field)(from, I, group), 0.0);
  }
}

// Keeps mass and concentration in step but leaves `EPI` alone, which callers set themselves. The
// cell volume must not be zero.
void set_epiphyton_mass(Model& model, int K, int I, int group, double mass) {
  model.epiphyton.epiphyton_mass(K, I, group) = mass;
  model.epiphyton.epiphyton_concentration(K, I, group) = mass / model.geometry.cell_volume(K, I);
}

/// The bed and the walls that the surface cell touches [m2].
double surface_cell_substrate(const Model& model, int KT, int I) {
  const PerCell& width = model.geometry.cell_width;
  // Widths of 30 and 24 m, a thickness of 2 m and a length of 100 m give (6 + 4) * 100 = 1000 m2.
  return (width(KT, I) - width(KT + 1, I) + 2.0 * model.surface.H1(KT, I)) *
         model.grid.segment_length(I);
}

}  // namespace

void split_epiphyton(Model& model, int KT, int I) {
  EpiphytonState& state = model.epiphyton;
  for (const int group : one_to(model.dimensions.epiphyton_group_count)) {
    // Layer numbers grow downward: at or below the initial bottom layer the whole stock moves up
    // undivided.
    if (KT >= model.grid.initial_bottom_layer(I)) {
      move_epiphyton(state, KT + 1, KT, I, group);
      continue;
    }
    state.EPI(KT, I, group) = state.EPI(KT + 1, I, group);
    const double upper = state.EPI(KT, I, group) * surface_cell_substrate(model, KT, I);
    set_epiphyton_mass(model, KT, I, group, upper);
    // The lower cell keeps the remainder, so the total is unchanged: of a mass of 12000, an upper
    // share of 5000 leaves 7000.
    set_epiphyton_mass(model, KT + 1, I, group, state.epiphyton_mass(KT + 1, I, group) - upper);
  }
}

void merge_epiphyton(Model& model, int KT, int I) {
  EpiphytonState& state = model.epiphyton;
  for (const int group : one_to(model.dimensions.epiphyton_group_count)) {
    // Must be read before the move, which overwrites this cell.
    const double lower = state.epiphyton_mass(KT, I, group);
    move_epiphyton(state, KT - 1, KT, I, group);
    if (KT > model.grid.initial_bottom_layer(I)) continue;
    const double mass = state.epiphyton_mass(KT, I, group) + lower;
    set_epiphyton_mass(model, KT, I, group, mass);
    state.EPI(KT, I, group) = mass / surface_cell_substrate(model, KT, I);
  }
}

void split_macrophytes(Model& model, const LoopCursors& at, int I) {
  if (!model.options.macrophytes_active) return;
  const Waterbody& waterbody = model.waterbodies(at.JW);
  MacrophyteState& plants = model.macrophytes;
  const int KT = at.KT;
  for (const int J : beds_under(model, KT, KT, I)) {
    plants.macrophyte_column_level(J, KT, I) = plants.macrophyte_column_level(J, KT + 1, I);
    for (const int group : waterbody.macrophytes.numbers()) {
      if (!waterbody.macrophytes(group).macrophyte_group_on) continue;
      const double concentration = plants.macrophyte_column_concentration(J, KT + 1, I, group);
      // Both cells take the old concentration, and each biomass follows from its own new volume.
      plants.macrophyte_column_concentration(J, KT, I, group) = concentration;
      plants.macrophyte_biomass(J, KT, I, group) =
          concentration * plant_cell_volume(model, KT, J, KT, I);
      // A bed above the new interface has nothing standing under it.
      plants.macrophyte_biomass(J, KT + 1, I, group) =
          J > KT ? concentration * plant_cell_volume(model, KT, J, KT + 1, I) : 0.0;
    }
  }
}

void merge_macrophytes(Model& model, const LoopCursors& at, int I) {
  if (!model.options.macrophytes_active) return;
  const Waterbody& waterbody = model.waterbodies(at.JW);
  MacrophyteState& plants = model.macrophytes;
  const int KT = at.KT;
  for (const int J : beds_under(model, KT, KT, I)) {
    plants.macrophyte_column_level(J, KT - 1, I) = plants.macrophyte_column_level(J, KT, I) = 0;
  }
  for (const int group : waterbody.macrophytes.numbers()) {
    if (!waterbody.macrophytes(group).macrophyte_group_on) continue;
    double lower_mass = 0;
    for (const int J : beds_under(model, KT, KT, I)) {
      double& biomass = plants.macrophyte_biomass(J, KT, I, group);
      // Cleared before the sums below, so that it enters neither `lower_mass` nor the merged
      // biomass.
      if (J < KT) biomass = 0;
      lower_mass += biomass;
      // Adds through the reference, after `lower_mass` has taken the lower cell's own share, and
      // empties the upper cell.
      biomass += std::exchange(plants.macrophyte_biomass(J, KT - 1, I, group), 0.0);

      const double volume = plant_cell_volume(model, KT, J, KT, I);
      // A column without volume gets 0 instead of a division by zero; a biomass of 5 in 10 m3
      // gives 0.5.
      plants.macrophyte_column_concentration(J, KT, I, group) = volume > 0 ? biomass / volume : 0.0;
      plants.macrophyte_column_concentration(J, KT - 1, I, group) = 0;
    }
    plants.macrophyte_concentration(KT, I, group) = lower_mass / model.geometry.cell_volume(KT, I);
    plants.macrophyte_concentration(KT - 1, I, group) = 0;
  }
}

}  // namespace pelmaridon
