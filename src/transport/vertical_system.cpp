#include "transport/vertical_system.hpp"

#include <algorithm>

#include "support/vector_loop.hpp"

namespace pelmaridon {

void VerticalSystem::form_column(const Model& model, const LoopCursors& at, int I) {
  const CellGeometry& geometry = model.geometry;
  const PerCell& diffusivity = model.turbulence.transport_vertical_diffusivity;
  const double half_weight = 0.5 * model.waterbodies(at.JW).transport_time_weight;
  const double length = model.grid.segment_length(I);
  const int bottom = model.grid.segment_bottom_layer(I);

  sinking_(at.KT - 1, I) = rising_(at.KT - 1, I) = sinking_(bottom, I) = rising_(bottom, I) = 0;
  vector_loop({at.KT, bottom - 1}, [&](int K) {
    const double area = geometry.layer_bottom_width(K, I) * length;
    const double mixing = diffusivity(K, I) / geometry.layer_centre_distance_1(K, I);
    const double advection = half_weight * model.hydro.W(K, I);
    sinking_(K, I) = (mixing + advection) * area;
    rising_(K, I) = (mixing - advection) * area;
  });
}

void VerticalSystem::factor(const Model& model, const LoopCursors& at) {
  const Grid& grid = model.grid;
  int deepest = 0;
  for (const int I : at.segments()) {
    form_column(model, at, I);
    deepest = std::max(deepest, grid.segment_bottom_layer(I));
  }
  for (const int I : at.segments()) {
    const double length_per_step = grid.segment_length(I) / model.time.DLT;
    vector_loop(grid.wet_layers(at.KT, I), [&](int K) {
      capacity_(K, I) = model.geometry.cell_area_1(K, I) * length_per_step;
    });
  }

  // The columns advance together, so that none waits for the result of its own last division.
  for (const int K : Range{at.KT, deepest}) {
    for (const int I : at.segments()) {
      if (K > grid.segment_bottom_layer(I)) continue;
      capacity_(K, I) += capacity_(K - 1, I) * share_of_lower(K - 1, I);
      inverse_pivot_(K, I) = 1 / (capacity_(K, I) + sinking_(K, I));
    }
  }
}

void VerticalSystem::solve(const Grid& grid, const LoopCursors& at, PerCell& values) const {
  for (const int I : at.segments()) {
    double above = 0;
    for (const int K : grid.wet_layers(at.KT, I)) {
      const double share_of_upper = sinking_(K - 1, I) * inverse_pivot_(K, I);
      values(K, I) = above = values(K, I) * inverse_pivot_(K, I) + share_of_upper * above;
    }
    double below = 0;
    for (const int K : grid.wet_layers(at.KT, I).reversed()) {
      values(K, I) = below = values(K, I) + share_of_lower(K, I) * below;
    }
  }
}

}  // namespace pelmaridon
