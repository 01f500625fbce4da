#pragma once

#include <map>
#include <string>
#include <vector>

#include "model/density.hpp"
#include "model/fields.hpp"
#include "model/kinetic_parameters.hpp"
#include "model/output_settings.hpp"
#include "support/error.hpp"

namespace pelmaridon {

enum class TransportScheme {
  upwind,
  third_order,  ///< upstream-weighted, without a limiter
  ultimate,     ///< the same with the universal limiter
};

/// Named after the words of the control file; any other word selects `mixing_length`.
enum class EddyViscosityFormula { mixing_length, nick, rng, parab, hmn, tke, tke1 };

struct TurbulenceSettings {
  EddyViscosityFormula eddy_viscosity_formula = EddyViscosityFormula::mixing_length;
  bool implicit_vertical_viscosity_on = false;
  double maximum_vertical_viscosity = 0;  ///< [m2/s]

  // The closure with a wall function.
  bool implicit_tke_solution_on = false;
  int TKEBC = 0;                            ///< its boundary treatment: 1, 2 or 3
  Place TKEBC_place;                        ///< where the control file gives it
  double wall_roughness_parameter = 0;      ///< E of the logarithmic law [-]
  double tke1_mixing_length_factor = 0;     ///< [-]
  double roughness_height_factor = 0;       ///< above 0, E follows the friction coefficient
  double tke_extra_source_coefficient = 0;  ///< above 0, production near the walls is added
  bool wall_function_failed = false;        ///< and the plain closure has taken its place

  void give_up_wall_function() {
    wall_function_failed = true;
    eddy_viscosity_formula = EddyViscosityFormula::tke;
  }

  bool k_epsilon() const {
    return eddy_viscosity_formula == EddyViscosityFormula::tke ||
           eddy_viscosity_formula == EddyViscosityFormula::tke1;
  }
  bool variable_wall_roughness_on() const { return roughness_height_factor > 0; }
  bool tke_extra_source_on() const { return tke_extra_source_coefficient > 0; }
};

struct SurfaceHeatParameters {
  bool heat_exchange_off = false;
  bool term_by_term_heat_exchange = false;  ///< otherwise by the equilibrium temperature
  bool solar_radiation_read = false;        ///< otherwise from the sun's position and the cloud
  double latitude = 0;                      ///< [deg]
  double longitude = 0;                     ///< [deg]

  // Evaporation grows with the wind W as intercept + slope x W^exponent, or with free convection.
  bool evaporation_convective_formula = false;
  double wind_function_intercept = 0;  ///< [W/m2/mmHg]
  double wind_function_slope = 0;
  double wind_function_exponent = 0;

  double bottom_heat_exchange_coefficient = 0;  ///< [W/m2/K]
  double sediment_temperature = 0;              ///< [deg C]
  double sediment_solar_fraction = 0;           ///< of the light on the bed that warms the water
};

struct LightParameters {
  double water_extinction = 0;        ///< [1/m]
  double solids_extinction = 0;       ///< [m2/g]
  double organic_extinction = 0;      ///< [m2/g]
  double surface_solar_fraction = 0;  ///< absorbed right at the surface [-]
  bool extinction_input_on = false;   ///< a file gives `water_extinction`, and nothing adds to it
  bool interpolate_extinction_on = false;
};

struct IceParameters {
  bool waterbody_ice_computation = false;
  bool detailed_ice_on = false;
  double initial_ice_thickness = 0;       ///< [m]
  double ice_albedo = 0;                  ///< [-]
  double water_ice_heat_coefficient = 0;  ///< [W/m2/K]
  double ice_surface_absorption = 0;      ///< [-]
  double ice_extinction = 0;              ///< [1/m]
  double ice_formation_temperature = 0;   ///< read, but without effect [deg C]
  Place ice_switch_place;                 ///< where the control file gives the switch
};

/// The weather over a waterbody at the present day.
struct MeteorologyInputs {
  double TAIR = 0;        ///< air temperature [deg C]
  double TDEW = 0;        ///< dew point [deg C]
  double wind_speed = 0;  ///< at the measurement height [m/s]
  double PHI = 0;         ///< wind direction [rad]
  double CLOUD = 0;       ///< cover, 0 to 10
  double SRON = 0;        ///< net short-wave radiation [W/m2]
};

/// Where the first values of a quantity come from.
struct InitialValue {
  enum class Source { none, uniform, vertical_profile, longitudinal_profile };
  Source source = Source::none;
  double value = 0;  ///< when uniform
  Place place;       ///< of the value on its card, for the warnings of its size
};

struct InitialConditions {
  InitialValue initial_temperature;
  InitialValue initial_sediment;
  List<InitialValue> initial_constituent_concentration;
};

/// One epiphyton group in one waterbody.
struct EpiphytonPresence {
  bool epiphyton_group_active = false;
  bool epiphyton_output_switch = false;
  InitialValue initial_epiphyton;
};

/// One macrophyte group in one waterbody.
struct MacrophytePresence {
  bool macrophyte_group_on = false;
  bool macrophyte_output_on = false;
  double macrophyte_initial_concentration = 0;  ///< [g/m3]
};

struct WaterbodyFileNames {
  std::string geometry_file_name;
  std::string meteorological_file_name;
  std::string light_extinction_file_name;
  std::string vertical_profile_file_name;
  std::string longitudinal_profile_file_name;
};

/// The sums over a waterbody's branches, as of the last check.
struct WaterbodyBalance {
  bool volume_balance_on = false;
  bool energy_balance_on = false;
  bool mass_balance_on = false;

  double VOLSR = 0;  ///< change of volume by the surface's movement [m3]
  double VOLTR = 0;  ///< the same by the flows through the boundaries [m3]
  double ESR = 0;    ///< heat content [deg C m3]
  double ETR = 0;    ///< the same by the budget [deg C m3]
};

/// Branches that share their layers, their surface layer and their weather.
struct Waterbody {
  Place place;  ///< of the line that gives its branches
  int waterbody_first_branch = 0;
  int waterbody_last_branch = 0;
  int waterbody_downstream_branch = 0;  ///< at whose end `bottom_elevation` lies
  double bottom_elevation = 0;          ///< [m]
  PerLayer waterbody_layer_height;      ///< [m]
  bool trapezoidal_layers = false;

  int waterbody_surface_layer = 2;       ///< KT
  int waterbody_bottom_layer = 0;        ///< the deepest bottom layer at the start
  double minimum_deviation = -1000;      ///< the largest `Z`, where the water is lowest [m]
  int IZMIN = 0;                         ///< its segment
  double ELKT = 0;                       ///< the level at the end of the first branch [m]
  bool waterbody_layer_changed = false;  ///< a layer was added or removed in this step

  EquationOfState equation_of_state;
  Place water_type_place;  ///< where the control file says whether it is fresh or salt
  TransportScheme transport_scheme = TransportScheme::third_order;
  double transport_time_weight = 0;        ///< implicit share of the vertical advection [-]
  double horizontal_eddy_viscosity = 0;    ///< [m2/s]
  double horizontal_eddy_diffusivity = 0;  ///< [m2/s]
  double interfacial_friction_factor = 0;  ///< for flow that enters at the side [-]
  bool manning_friction = false;           ///< otherwise Chezy

  bool timestep_diffusion_limit_on = false;
  bool timestep_internal_wave_limit_on = false;
  bool surface_thickness_check_on = false;

  bool wind_off = false;
  bool fetch_wind_correction_on = false;
  bool interpolate_meteorology_on = false;
  double wind_measurement_height = 0;  ///< [m]
  double wind_roughness_height = 0;    ///< [m]

  bool flows_off = false;
  bool structure_outflows_off = false;
  bool inflow_density_placement_on = false;
  bool evaporation_on = false;
  bool precipitation_on = false;

  TurbulenceSettings turbulence;
  SurfaceHeatParameters heat;
  LightParameters light;
  IceParameters ice;
  WaterbodyKineticParameters kinetics;
  ReaerationParameters reaeration;
  SedimentParameters sediment;
  List<EpiphytonPresence> epiphyton;     ///< for each group
  List<MacrophytePresence> macrophytes;  ///< for each group

  InitialConditions initial;
  std::map<int, Place> initial_level_places;  ///< of each segment's `ELWS` in the bathymetry file
  /// The warnings of levels that lie outside the grid, which move the surface layer.
  std::vector<std::string> levels_outside_grid;
  /// The bathymetry file's segments are so short beside their widths that their lengths are most
  /// likely in km, which makes every volume a thousandth of what it is.
  bool segment_lengths_in_km_doubted = false;
  WaterbodyFileNames files;
  WaterbodyOutputs outputs;
  MeteorologyInputs meteorology;
  WaterbodyBalance balance;

  Range branches() const { return {waterbody_first_branch, waterbody_last_branch}; }
};

}  // namespace pelmaridon
