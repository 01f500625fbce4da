#pragma once

// What reacts in a waterbody, and how fast. The columns in these records belong to the water column
// whose rates were computed last; they are in g/m3/s unless another unit is given.

#include <vector>

#include "kinetics/temperature_response.hpp"

namespace pelmaridon {

/// Below this a concentration is too small to divide by without overflow [g/m3].
inline constexpr double vanishing_concentration = 1.0e-280;

/// Keeps the denominators of the limitation factors away from 0.
inline constexpr double denominator_guard = 1.0e-20;

/// One value for each pool of organic matter: labile or refractory, dissolved or particulate.
template <class T>
struct OrganicPools {
  T ldom;
  T rdom;
  T lpom;
  T rpom;
};

/// One value for each of the two nutrients that organic matter carries.
template <class T>
struct PerNutrient {
  T phosphorus;
  T nitrogen;
};

/// One value for each compartment of the sediment.
template <class T>
struct PerCompartment : PerNutrient<T> {
  T organic;
  T carbon;
};

/// A simulated group: its coefficients, and where to find its state.
template <class Parameters>
struct Group : Parameters {
  int number = 0;
  int constituent = 0;  ///< 0 for one that is attached to the bed
};

struct CbodGroup : Group<CbodGroupParameters> {
  ConstColumn decay_rate;  ///< [1/s]
};

/// A group of floating or attached algae.
template <class Parameters>
struct ProducerGroup : Group<Parameters> {
  TemperatureResponses::CurveKeys curve;
  ConstColumn growth;
  ConstColumn respiration;
  ConstColumn excretion;
  ConstColumn mortality;
  ConstColumn ammonium_preference;  ///< the share of its nitrogen that it takes as ammonium [-]
};
using AlgalGroup = ProducerGroup<AlgalGroupParameters>;
using EpiphytonGroup = ProducerGroup<EpiphytonGroupParameters>;

struct ZooplanktonGroup : Group<ZooplanktonParameters> {
  TemperatureResponses::CurveKeys curve;
  ConstColumn ingestion;
  ConstColumn respiration;
  ConstColumn mortality;
  ConstColumn grazing_rate;  ///< at which it eats a food whose preference is 1 [1/s]

  /// What it does not assimilate, and its dead.
  auto detritus() const {
    return (1.0 - zooplankton_assimilation_efficiency) * ingestion + mortality;
  }
};

struct MacrophyteGroup : Group<MacrophyteParameters> {
  TemperatureResponses::CurveKeys curve;
  ConstColumn growth;
  ConstColumn respiration;
  ConstColumn dissolved_mortality;
  ConstColumn particulate_mortality;
};

/// What the routines of the constituents share.
struct KineticCellFactors {
  ConstColumn aerobic_factor;                ///< [-]
  ConstColumn oxygen_present;                ///< 0 or 1
  ConstColumn dissolved_phosphate_fraction;  ///< [-]
  ConstColumn sorbed_settling_velocity;      ///< of phosphate, carried by solids and iron [m/s]
  ConstColumn nitrification;
  ConstColumn denitrification;
  ConstColumn nitrate_uptake_velocity;  ///< into the bed [m/s]
  ConstColumn sod_decay;                ///< the zero-order demand, whether there is oxygen or not
  OrganicPools<ConstColumn> decay;
  ConstColumn ldom_to_rdom;
  ConstColumn lpom_to_rpom;
  PerCompartment<ConstColumn> sediment_decay;
  PerNutrient<OrganicPools<ConstColumn>> content;  ///< per mass of each pool [g/g]

  auto anaerobic_factor() const { return 1.0 - aerobic_factor; }
};

struct Processes;

/// Turns the rates of a column into the source of some constituents, and records their fluxes.
using KineticRoutine = void (*)(WaterColumn&, const Processes&);

/// The processes that are simulated in one waterbody.
struct Processes {
  std::vector<Group<GenericConstituentParameters>> generic;
  std::vector<Group<SolidsGroupParameters>> solids;
  std::vector<CbodGroup> cbod;
  std::vector<AlgalGroup> algae;
  std::vector<EpiphytonGroup> epiphyton;
  std::vector<ZooplanktonGroup> zooplankton;
  std::vector<MacrophyteGroup> macrophytes;

  TemperatureResponses responses;
  TemperatureResponses::Key nitrification_limb;
  TemperatureResponses::Key denitrification_limb;
  TemperatureResponses::Key organic_decay_limb;
  TemperatureResponses::Key sediment_decay_limb;

  bool bed_alive = false;     ///< sediments or attached plants, which change in every step
  bool rates_needed = false;  ///< anything beyond dissolved solids and generic constituents
  std::vector<KineticRoutine> routines;

  KineticCellFactors factors;
};

/// Finds, once for the run, what there is to compute in a waterbody.
Processes select_processes(const Model& model, int JW);

}  // namespace pelmaridon
