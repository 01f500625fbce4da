#pragma once

// The coefficients of the water-quality processes. The control file gives rates and velocities per
// day; here they are per second.

#include "model/fields.hpp"

namespace pelmaridon {

/// One side of a rate's response to temperature: the share of the largest rate that it reaches at
/// two temperatures.
struct TemperatureLimb {
  double lower_temperature = 0;  ///< [deg C]
  double upper_temperature = 0;  ///< [deg C]
  double lower_fraction = 0;     ///< [-]
  double upper_fraction = 0;     ///< [-]

  bool operator==(const TemperatureLimb&) const = default;
};

/// A response with an optimum.
struct TemperatureCurve {
  TemperatureLimb rising;
  TemperatureLimb falling;

  bool operator==(const TemperatureCurve&) const = default;
};

/// The family of reaeration formulas.
enum class WaterbodyType { other, river, lake, estuary };

struct ReaerationParameters {
  WaterbodyType waterbody_type = WaterbodyType::other;
  int reaeration_equation = 0;
  double reaeration_user_coefficient = 0;
  double reaeration_velocity_exponent = 0;
  double reaeration_depth_exponent = 0;
  double reaeration_slope_exponent = 0;
};

struct SedimentParameters {
  bool sediment_on = false;  ///< the first-order compartment; `SOD` acts without it
  bool dynamic_sediment_decay_on = false;
  double initial_sediment_decay_rate = 0;  ///< [1/s]
  double sediment_downslope_rate = 0;      ///< [1/s]
  double sediment_burial_rate = 0;         ///< [1/s]
  double segment_rate_multiplier = 0;      ///< on `SOD` [-]
  double initial_sediment_factor = 0;      ///< [-]
  TemperatureLimb sediment_decay_limb;
};

struct WaterbodyKineticParameters {
  double ldom_decay_rate = 0;        ///< [1/s]
  double rdom_decay_rate = 0;        ///< [1/s]
  double ldom_to_rdom_rate = 0;      ///< [1/s]
  double lpom_decay_rate = 0;        ///< [1/s]
  double rpom_decay_rate = 0;        ///< [1/s]
  double lpom_to_rpom_rate = 0;      ///< [1/s]
  double pom_settling_velocity = 0;  ///< [m/s]
  TemperatureLimb organic_decay_limb;

  // Per mass of organic matter [g/g].
  double organic_p_ratio = 0;
  double organic_n_ratio = 0;
  double organic_c_ratio = 0;
  double organic_si_ratio = 0;
  double organic_oxygen_ratio = 0;

  // Released per mass of oxygen that the sediment demands [g/g].
  double po4_sod_release_fraction = 0;
  double nh4_sod_release_fraction = 0;
  double dsi_sod_release_fraction = 0;
  double fe_sod_release_fraction = 0;
  double tic_sod_release_fraction = 0;

  double po4_partition_coefficient = 0;   ///< onto solids and iron [m3/g]
  double nitrification_rate = 0;          ///< [1/s]
  double nitrification_oxygen_ratio = 0;  ///< [g/g]
  TemperatureLimb nitrification_limb;
  double denitrification_rate = 0;      ///< [1/s]
  double no3_sediment_uptake_rate = 0;  ///< [m/s]
  double no3_sediment_fraction = 0;     ///< of that uptake which the sediment keeps [-]
  TemperatureLimb denitrification_limb;

  double pbsi_settling_velocity = 0;  ///< [m/s]
  double pbsi_dissolution_rate = 0;   ///< [1/s]
  double dsi_settling_velocity = 0;   ///< a plain multiplier on the settling of sorbed silica
  double fe_settling_velocity = 0;    ///< [m/s]

  bool co2_computed = false;  ///< inorganic carbon and pH are computed
};

struct GenericConstituentParameters {
  double generic_temperature_coefficient = 0;  ///< theta; 0 for no dependence [-]
  double generic_zero_order_decay = 0;         ///< [g/m3/s]
  double generic_first_order_decay = 0;        ///< [1/s]
  double generic_settling_velocity = 0;        ///< negative when it rises [m/s]
};

struct SolidsGroupParameters {
  double solids_settling_velocity = 0;  ///< [m/s]
  bool suspended_solids_resuspension_on = false;
  double solids_critical_shear = 0;         ///< for resuspension by waves [dyn/cm2]
  double solids_coagulation_rate = 0;       ///< into the next group, per second
  int suspended_solids_transfer_order = 0;  ///< of that transfer: 0, 1 or 2
};

struct CbodGroupParameters {
  bool cbod_group_active = false;
  bool cbod_p_active = false;
  bool cbod_n_active = false;
  double cbod_decay_rate = 0;               ///< at 20 deg C [1/s]
  double cbod_temperature_coefficient = 0;  ///< theta [-]
  double cbod_oxygen_factor = 0;            ///< ultimate over measured demand [-]
  double cbod_settling_velocity = 0;        ///< [m/s]
  double cbod_p_ratio = 0;                  ///< [g/g]
  double cbod_n_ratio = 0;                  ///< [g/g]
  double cbod_c_ratio = 0;                  ///< [g/g]
};

/// What floating and attached algae have in common. The input names carry the prefix "algal_" or
/// "epiphyton_".
struct ProducerParameters {
  double growth_coefficient = 0;       ///< [1/s]
  double respiration_coefficient = 0;  ///< [1/s]
  double excretion_coefficient = 0;    ///< [1/s]
  double mortality_coefficient = 0;    ///< [1/s]
  double p_half_saturation = 0;        ///< [g/m3]
  double n_half_saturation = 0;        ///< [g/m3]
  double si_half_saturation = 0;       ///< [g/m3]
  double light_saturation = 0;         ///< [W/m2]
  TemperatureCurve temperature_curve;

  int ammonium_preference_option = 0;         ///< 2: with the half-saturation below
  double nh4_preference_half_saturation = 0;  ///< [g/m3]
  double pom_fraction = 0;                    ///< of the dead that becomes particulate [-]

  // Per biomass [g/g].
  double p_ratio = 0;
  double n_ratio = 0;
  double c_ratio = 0;
  double si_ratio = 0;
  double respiration_oxygen_ratio = 0;
  double growth_oxygen_ratio = 0;
};

struct AlgalGroupParameters : ProducerParameters {
  bool algal_group_active = false;
  bool algal_limits_on = false;        ///< the snapshot prints what limits its growth
  double algal_extinction = 0;         ///< [m2/g]
  double algal_settling_velocity = 0;  ///< negative when it rises [m/s]
  double algal_chlorophyll_ratio = 0;  ///< biomass per chlorophyll a [mg/ug]
};

struct EpiphytonGroupParameters : ProducerParameters {
  double epiphyton_rate_value5 = 0;              ///< burial [m/s]
  double epiphyton_biomass_half_saturation = 0;  ///< the biomass that halves growth [g/m2]
};

struct ZooplanktonParameters {
  double zooplankton_light_extinction = 0;         ///< [m2/g]
  double zooplankton_max_ingestion_rate = 0;       ///< [1/s]
  double zooplankton_respiration_coefficient = 0;  ///< [1/s]
  double zooplankton_mortality_coefficient = 0;    ///< [1/s]
  double zooplankton_assimilation_efficiency = 0;  ///< [-]
  double zooplankton_food_threshold = 0;           ///< [g/m3]
  double zooplankton_half_saturation = 0;          ///< [g/m3]
  TemperatureCurve temperature_curve;

  double zooplankton_pom_preference = 0;                ///< [-]
  Array<double, 1> zooplankton_algae_preference;        ///< for each algal group [-]
  Array<double, 1> zooplankton_zooplankton_preference;  ///< for each group as prey [-]

  // Per biomass [g/g].
  double zooplankton_phosphorus_fraction = 0;
  double zooplankton_nitrogen_fraction = 0;
  double zooplankton_carbon_fraction = 0;
  double zooplankton_oxygen_ratio = 0;
};

struct MacrophyteParameters {
  double macrophyte_light_extinction = 0;            ///< [m2/g]
  double macrophyte_max_growth_rate = 0;             ///< [1/s]
  double macrophyte_respiration_coefficient = 0;     ///< [1/s]
  double macrophyte_mortality_coefficient = 0;       ///< [1/s]
  double macrophyte_light_saturation = 0;            ///< [W/m2]
  double macrophyte_phosphorus_half_saturation = 0;  ///< [g/m3]
  double macrophyte_nitrogen_half_saturation = 0;    ///< [g/m3]
  double macrophyte_carbon_half_saturation = 0;      ///< [g/m3]
  TemperatureCurve temperature_curve;

  double macrophyte_mortality_particulate_fraction = 0;  ///< [-]
  double macrophyte_mortality_labile_fraction = 0;       ///< of that particulate part [-]
  double macrophyte_sediment_phosphorus_fraction = 0;    ///< of the uptake, through the roots [-]
  double macrophyte_sediment_nitrogen_fraction = 0;      ///< [-]
  double macrophyte_shoot_threshold = 0;    ///< above which growth moves a layer up [g/m3]
  double macrophyte_max_concentration = 0;  ///< above which growth stops [g/m3]

  double macrophyte_drag_coefficient = 0;  ///< [-]
  double macrophyte_tissue_density = 0;    ///< [g/m3]
  double macrophyte_frontal_divisor = 0;   ///< of the frontal area per plant volume
  double macrophyte_frontal_factor = 0;

  // Per biomass [g/g].
  double macrophyte_phosphorus_fraction = 0;
  double macrophyte_nitrogen_fraction = 0;
  double macrophyte_carbon_fraction = 0;
  double macrophyte_respiration_oxygen_ratio = 0;
  double macrophyte_production_oxygen_ratio = 0;
};

/// The coefficients that all waterbodies share. Each list has the groups of the control file.
struct KineticGroups {
  List<GenericConstituentParameters> generic;
  List<SolidsGroupParameters> solids;
  List<CbodGroupParameters> cbod;
  List<AlgalGroupParameters> algae;
  List<EpiphytonGroupParameters> epiphyton;
  List<ZooplanktonParameters> zooplankton;
  List<MacrophyteParameters> macrophytes;
  double oxygen_half_saturation = 0;  ///< of aerobic processes [g/m3]
};

}  // namespace pelmaridon
