#pragma once

namespace pelmaridon {

// Calibrated models depend on the digits of these values, so none is to be refined.

inline constexpr double pi = 3.14159265359;
inline constexpr double gravity_acceleration = 9.81;  ///< [m/s2]
inline constexpr double seconds_per_day = 86400.0;

inline constexpr double air_density = 1.25;                ///< [kg/m3]
inline constexpr double reference_water_density = 1000.0;  ///< [kg/m3]
inline constexpr double ice_density = 916.0;               ///< [kg/m3]
inline constexpr double water_specific_heat = 4186.0;      ///< [J/kg/K]
inline constexpr double ice_latent_heat = 333507.0;        ///< [J/kg]

/// [J/m3/K]
inline constexpr double water_heat_capacity = reference_water_density * water_specific_heat;
inline constexpr double ice_heat_capacity = ice_density * water_specific_heat;  ///< [J/m3/K]
inline constexpr double ice_fusion_heat = ice_density * ice_latent_heat;        ///< [J/m3]

inline constexpr double molecular_viscosity = 1.4e-6;        ///< [m2/s]
inline constexpr double molecular_diffusivity = 1.4e-7;      ///< [m2/s]
inline constexpr double minimum_turbulent_energy = 1.25e-7;  ///< [m2/s2]
inline constexpr double minimum_dissipation_rate = 1.0e-9;   ///< [m2/s3]

/// The width of a layer that a sloping branch borrows from under its bed to stay wet [m].
inline constexpr double lowered_bottom_width = 1.0e-6;

/// Plants take root in the layer that holds the surface once it is this deep [m].
inline constexpr double macrophyte_min_surface_depth = 0.1;

/// What an outlet without flow releases, and what the outputs print for "no value".
inline constexpr double missing_value = -99.0;

/// The habitat class of a cell that suits no species of fish.
inline constexpr double no_habitat_index = 100.0;

inline constexpr int hydrodynamic_variable_count = 15;
inline constexpr int derived_constituent_count = 23;
inline constexpr int kinetic_flux_count = 121;
inline constexpr int pipe_node_count = 19;
inline constexpr int shade_sector_count = 18;

}  // namespace pelmaridon
