#pragma once

// Columns of rooted plants. Column J stands on the bed of layer J; its part in water layer K is the
// column cell (J, K).

#include <algorithm>

#include "model/loop_cursors.hpp"

namespace pelmaridon {

/// The beds under water layer K of segment I. The surface cell also covers those above layer `KT`.
inline Range beds_under(const Model& model, int KT, int K, int I) {
  return model.grid.wet_layers(K > KT ? K : model.surface.KTI(I), I);
}

/// The columns that reach into that layer: all but one whose water is too shallow for plants.
inline Range plant_columns(const Model& model, int KT, int K, int I) {
  Range beds = beds_under(model, KT, K, I);
  if (K <= KT && !model.macrophytes.macrophyte_surface_cell_used(I)) ++beds.first;
  return beds;
}

/// The water over the bed of layer J within water layer K [m3].
inline double plant_cell_volume(const Model& model, int KT, int J, int K, int I) {
  const double depth =
      K > KT ? model.surface.H1(K, I)
             : model.surface.ELWS(I) - model.grid.layer_top_elevation(std::min(J, KT) + 1, I);
  return model.macrophytes.macrophyte_bed_width(J, I) * depth * model.grid.segment_length(I);
}

/// The biomass of one group in segment I [g].
double plant_mass(const Model& model, int KT, int I, int group);

/// Sums the column concentrations of the groups that are on into `macrophyte_column_level`.
void update_plant_column_levels(Model& model, const LoopCursors& at, int I);

/// Removes all plants from segment I, leaving the mass budget as it is.
void clear_plants(MacrophyteState& plants, int I);

/// How far up newly seeded columns reach.
enum class PlantHeight { bed_layer, surface };

/// Replaces the plants of segment I by the initial concentration of every group that is on, at the
/// present `ELWS`, `KTI` and `H1`, and adds their mass to `MACMBRT`.
void seed_plants(Model& model, const LoopCursors& at, int I, PlantHeight height);

}  // namespace pelmaridon
