#pragma once

#include "model/loop_cursors.hpp"
#include "transport/mixing/turbulence_diffusion.hpp"

namespace pelmaridon {

/// The k-epsilon closure "TKE". Every segment is a column of its own: the wind and the friction
/// set its two ends, shear and side walls feed its interior, and stable stratification drains it.
class KEpsilonClosure {
 public:
  explicit KEpsilonClosure(const Model& model);

  /// Advances k and epsilon of some segments of a branch by one step, and sets the viscosity and
  /// the diffusivity at their centres.
  void advance(Model& model, const LoopCursors& at, Range segments);

 private:
  /// What the factors of a column were derived from.
  struct ColumnOrigin {
    int revision = -1;
    Range layers;
    double friction_coefficient = 0;

    bool operator==(const ColumnOrigin&) const = default;
  };

  void update_factors(const Model& model, const LoopCursors& at, int I);
  void derive_cell_factors(const Model& model, const LoopCursors& at, int K, int I);
  void derive_factors_from_above(const CellGeometry& geometry, int K, int I);
  void assemble_interior(Model& model, const LoopCursors& at, int I);
  void assemble_ends(Model& model, const LoopCursors& at, int I);

  // (K, waterbody)
  Array<double, 2> buoyancy_factor_;  ///< squared buoyancy frequency per step in density [m3/kg/s2]
  Array<double, 2> shear_factor_;     ///< 1 / distance to the next layer's centre [1/m]

  // Powers and quotients of the geometry. Only those that involve the surface cell change from
  // step to step.
  List<ColumnOrigin> origin_;
  PerCell friction_factor_;   ///< bed stress over density and squared speed [-]
  PerCell wall_energy_;       ///< source of k per cubed speed [1/m]
  PerCell wall_dissipation_;  ///< source of epsilon per fourth power of the speed [1/m2]
  PerCell exchange_above_;    ///< rate of exchange with the layer above, per viscosity [1/m2]
  PerCell exchange_below_;    ///< [1/m2]

  TurbulenceDiffusion diffusion_;
  PerLayer at_rest_;
};

}  // namespace pelmaridon
