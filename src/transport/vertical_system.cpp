/*
 * Builds, factors and solves the vertical systems of a branch, one column for each segment. The
 * factors depend on geometry, diffusivity and flow but not on the transported quantity, so a
 * single factoring serves any number of solves until one of these changes.
 */
#include "transport/vertical_system.hpp"

#include "model/column_set.hpp"
#include "support/vector_loop.hpp"

namespace pelmaridon {

void VerticalSystem::form_column(const Model& model, const LoopCursors& at, int I) {
  const CellGeometry& geometry = model.geometry;
  const PerCell& diffusivity = model.turbulence.transport_vertical_diffusivity;
  const double half_weight = 0.5 * model.waterbodies(at.JW).transport_time_weight;
  const double length = model.grid.segment_length(I);
  const int bottom = model.grid.segment_bottom_layer(I);

  const double length_per_step = length / model.time.DLT;
  vector_loop({at.KT, bottom}, [&](int K) {
    volume_per_step_(K, I) = geometry.cell_area_1(K, I) * length_per_step;
  });

  // Closes the bed, and makes the share of the lower cell 0 in the last row.
  sinking_(bottom, I) = rising_(bottom, I) = 0;
  vector_loop({at.KT, bottom - 1}, [&](int K) {
    const double area = geometry.layer_bottom_width(K, I) * length;
    const double mixing = diffusivity(K, I) / geometry.layer_centre_distance_1(K, I);
    // Downward flow strengthens sinking and weakens rising. With mixing 3, advection 1 and an area
    // of 10 they are 40 and 20, so two cells of value 1 exchange a net 20 downward.
    const double advection = half_weight * model.hydro.W(K, I);
    sinking_(K, I) = (mixing + advection) * area;
    rising_(K, I) = (mixing - advection) * area;
  });
}

void VerticalSystem::factor(const Model& model, const LoopCursors& at) {
  for (const int I : at.segments()) form_column(model, at, I);

  // Each row hands a share of its capacity on to the row below.
  const auto factor_row = [&](int K, int I, double from_above) {
    // With a volume term of 2 and sinking and rising both 6, the top pivot is 8 and 2 x 6 / 8 =
    // 1.5 goes on to the next row.
    const double capacity = volume_per_step_(K, I) + from_above;
    inverse_pivot_(K, I) = 1 / (capacity + sinking_(K, I));
    return capacity * rising_(K, I) * inverse_pivot_(K, I);
  };
  const ColumnSet columns{at.segments(), at.KT, model.grid.segment_bottom_layer};
  columns.downward([&](int K, int I) { return factor_row(K, I, 0); }, factor_row);
}

void VerticalSystem::solve(const Grid& grid, const LoopCursors& at, PerCell& values) const {
  const ColumnSet columns{at.segments(), at.KT, grid.segment_bottom_layer};
  // The returned value is what the next row receives as `above`.
  columns.downward([&](int K, int I) { return values(K, I) *= inverse_pivot_(K, I); },
                   [&](int K, int I, double above) {
                     const double supply = values(K, I) + sinking_(K - 1, I) * above;
                     return values(K, I) = supply * inverse_pivot_(K, I);
                   });
  // The bottom row is final after the downward pass; each row above adds its share of the finished
  // value below.
  columns.upward(
      [&](int K, int I) { return values(K, I); },
      [&](int K, int I, double below) { return values(K, I) += share_of_lower(K, I) * below; });
}

}  // namespace pelmaridon
