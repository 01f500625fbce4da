#pragma once

#include "model/loop_cursors.hpp"
#include "transport/cell_masks.hpp"
#include "transport/face.hpp"
#include "transport/vertical_system.hpp"

namespace pelmaridon {

/// Transports the temperature, in vectors down each column.
class TemperatureSweep {
 public:
  explicit TemperatureSweep(GridShape shape) : horizontal_flux_(shape), vertical_flux_(shape) {}

  /// Only open faces are ever written, so this must follow every change of the grid.
  void close_all_faces();

  /// Solves for `T1` of a branch from `T2` and `cell_heat_source_sink`.
  void advance(Model& model, const LoopCursors& at, const CellMasks& masks,
               const VerticalSystem& vertical);

 private:
  template <TransportScheme scheme>
  void form_fluxes(const Model& model, const LoopCursors& at, const CellMasks& masks);

  PerCell horizontal_flux_;  ///< through the right face, downstream [deg C m3/s]
  PerCell vertical_flux_;    ///< the explicit share through the interface, downward [deg C m3/s]
};

}  // namespace pelmaridon
