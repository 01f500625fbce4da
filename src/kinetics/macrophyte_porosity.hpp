#pragma once

#include "model/loop_cursors.hpp"

namespace pelmaridon {

/// The room that rooted plants take from the water, and the drag of their stems.
class MacrophytePorosity {
 public:
  /// Takes the model while its widths are still those without plants.
  explicit MacrophytePorosity(const Model& model);

  /// Narrows the cells for the first step, or gives them the widths that a restart has brought
  /// back.
  void start(Model& model);

  /// Narrows the cells to the share that the plants leave, and renews the drag areas; only between
  /// steps. Temperatures and concentrations stay, so the budgets are told of the heat and mass that
  /// go with the water. Does nothing without macrophytes.
  void apply(Model& model);

 private:
  double unplanted_surface_volume(const Model& model, const LoopCursors& at, int I) const;
  double porosity(Model& model, int JW, int K, int I);
  void narrow_cells(Model& model);
  void narrow_column(Model& model, const LoopCursors& at, int I);
  void update_drag_areas(Model& model, const LoopCursors& at, int I) const;

  PerCell macrophyte_cell_volume_;  ///< of the whole layer without plants [m3]
  PerCell previous_area_;           ///< of the cells before this narrowing [m2]
};

}  // namespace pelmaridon
