#pragma once

#include "model/fields.hpp"

namespace pelmaridon {

/// Velocities, density and the terms of the momentum balance. A term, divided by the area of its
/// face, is an acceleration.
struct HydrodynamicVariables {
  GridShape shape;

  PerCell U{shape};    ///< through the right face, positive downstream [m/s]
  PerCell W{shape};    ///< through the interface, positive downward [m/s]
  PerCell RHO{shape};  ///< [kg/m3]

  PerCell cell_flow_source_sink{shape};           ///< into the cell from outside the branch [m3/s]
  PerCell junction_momentum_longitudinal{shape};  ///< brought in by side branches, along the axis
  PerCell junction_momentum_lateral{shape};       ///< flow that enters across the axis [m3/s]

  PerCell top_shear_stress{shape};               ///< [m3/s2]
  PerCell bottom_shear_stress{shape};            ///< bed and side friction included [m3/s2]
  PerCell horizontal_momentum_advection{shape};  ///< [m3/s2]
  PerCell horizontal_momentum_diffusion{shape};  ///< [m3/s2]
  PerCell vertical_momentum_advection{shape};    ///< through the interface [m3/s2]
  PerCell horizontal_density_gradient{shape};    ///< with the surface at the top of KT [m3/s2]
  PerCell horizontal_pressure_gradient{shape};   ///< with the new surface [m3/s2]
  PerCell slope_gravity_term{shape};             ///< [m3/s2]
  /// f P |U| of the friction in `bottom_shear_stress`, from the velocity at the start of the step:
  /// over the face's area, the rate at which the friction takes the velocity [m2/s].
  PerCell friction_damping{shape};

  PerCell time_step_limit_count{shape};  ///< steps for which the cell held the run's minimum
};

/// The flow through each right face, by the momentum balance and by continuity.
struct SegmentFlowCheck {
  GridShape shape;

  PerSegment Q{shape};     ///< by the momentum balance, before its correction [m3/s]
  PerSegment QC{shape};    ///< by continuity [m3/s]
  PerSegment QERR{shape};  ///< their difference [%]
};

struct SurfaceWindField {
  GridShape shape;

  PerSegment wind_sheltering{shape};           ///< [-]
  PerSegment segment_wind_speed{shape};        ///< at 2 m, as of the last weather record [m/s]
  PerSegment wind_speed_10m{shape};            ///< after sheltering [m/s]
  PerSegment wind_drag_coefficient{shape};     ///< [-]
  PerSegment segment_fetch{shape};             ///< for the present wind direction [m]
  PerSegment longitudinal_wind_stress{shape};  ///< along the axis, over water density [m2/s2]
  PerSegment surface_wind_stress{shape};       ///< its magnitude across the axis [m2/s2]
  PerCell wind_stress_decay{shape};  ///< share of the stress that reaches a layer's bottom [-]
};

/// Mixing coefficients and the turbulence behind them. The vertical ones lie at the interfaces.
struct TurbulenceState {
  GridShape shape;

  PerCell vertical_eddy_viscosity{shape};  ///< at the right face [m2/s]
  PerCell vertical_shear_squared{shape};   ///< [1/s2]
  PerCell additional_shear_term{shape};    ///< from flow that enters at the side

  PerCell transport_vertical_diffusivity{shape};          ///< with convection [m2/s]
  PerCell transport_vertical_diffusivity_limited{shape};  ///< capped, for explicit terms [m2/s]
  PerCell horizontal_dispersion{shape};                   ///< at the right face [m2/s]

  /// (K, I, slot), with the slots below and a third for the closure with a wall function.
  PerCellAndGroup turbulence_state{shape.layers, shape.segments, 3};
  static constexpr int kinetic_energy = 1;    ///< [m2/s2]
  static constexpr int dissipation_rate = 2;  ///< [m2/s3]

  PerSegment shear_velocity{shape};                    ///< at the bed [m/s]
  PerSegment segment_wall_roughness_parameter{shape};  ///< E of the logarithmic law [-]
};

}  // namespace pelmaridon
