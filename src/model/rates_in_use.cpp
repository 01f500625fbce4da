/*
 * Tests rate coefficients, option switches and the set of simulated constituents, and returns
 * plain flags. Most water processes go through one shared test of rate and constituent, while
 * floating or attached algae and rooted plants share another that answers for both sides of the
 * curve. Everything is read through const references and nothing is kept, so the calls may come in
 * any order, but an answer holds only while the inputs behind it stay as they were.
 */
#include "model/rates_in_use.hpp"

#include <algorithm>

#include "model/kinetic_flux_names.hpp"

namespace pelmaridon {
namespace {

// The rate is compared with exactly 0, so even a tiny one counts.
bool acts(const Model& model, double rate, int constituent) {
  return rate != 0 && model.constituents.is_active(constituent);
}

// One segment with a demand is enough for the whole waterbody, and the search stops there; a
// waterbody without branches gives false.
bool demands_oxygen(const Model& model, const Waterbody& waterbody) {
  for (const int JB : waterbody.branches()) {
    for (const int I : model.branches(JB).all_segments()) {
      if (model.sediment.SOD(I) != 0) return true;
    }
  }
  return false;
}

/// Without oxygen the demand still sets the pace of what the bed releases.
bool reads_oxygen_demand(const Model& model, const Waterbody& waterbody) {
  const WaterbodyKineticParameters& kinetics = waterbody.kinetics;
  const ConstituentLayout& layout = model.layout;
  const WaterbodyOutputs& outputs = waterbody.outputs;
  // The list counts only while flux output or the time series are on; a flux listed with both off
  // needs nothing.
  const bool printed = (outputs.kinetic_flux.on || model.outputs.time_series.on) &&
                       std::ranges::count(outputs.kinetic_flux_output_list, flux::sod_decay) > 0;
  return model.options.oxygen_active || printed ||
         acts(model, kinetics.po4_sod_release_fraction, layout.phosphate_index) ||
         acts(model, kinetics.nh4_sod_release_fraction, layout.ammonium_index) ||
         acts(model, kinetics.dsi_sod_release_fraction, layout.dissolved_silica_index) ||
         acts(model, kinetics.fe_sod_release_fraction, layout.iron_index);
}

LimbsInUse limbs_of_plant(const Model& model, double growth, double respiration, double mortality) {
  // Respiration alone needs oxygen here: with growth and mortality 0, respiration 0.04 and oxygen
  // off, neither side is needed.
  const bool used =
      growth != 0 || mortality != 0 || (respiration != 0 && model.options.oxygen_active);
  return {used, used};
}

}  // namespace

bool uses_nitrification(const Model& model, const Waterbody& waterbody) {
  return model.options.oxygen_active &&
         acts(model, waterbody.kinetics.nitrification_rate, model.layout.ammonium_index);
}

bool uses_denitrification(const Model& model, const Waterbody& waterbody) {
  const int nitrate = model.layout.nitrate_index;
  // Unlike nitrification, this holds without oxygen.
  return acts(model, waterbody.kinetics.denitrification_rate, nitrate) ||
         acts(model, waterbody.kinetics.no3_sediment_uptake_rate, nitrate);
}

bool uses_organic_decay(const Model& model, const Waterbody& waterbody) {
  const WaterbodyKineticParameters& kinetics = waterbody.kinetics;
  const ConstituentLayout& layout = model.layout;
  // Conversion to the refractory pool counts like decay, so a decay rate of 0 alone does not rule
  // the process out.
  return model.options.oxygen_active &&
         (acts(model, kinetics.ldom_decay_rate, layout.ldom_index) ||
          acts(model, kinetics.ldom_to_rdom_rate, layout.ldom_index) ||
          acts(model, kinetics.rdom_decay_rate, layout.rdom_index) ||
          acts(model, kinetics.lpom_decay_rate, layout.lpom_index) ||
          acts(model, kinetics.lpom_to_rpom_rate, layout.lpom_index) ||
          acts(model, kinetics.rpom_decay_rate, layout.rpom_index));
}

bool uses_sediment_decay(const Model& model, const Waterbody& waterbody) {
  const SedimentParameters& sediment = waterbody.sediment;
  // A starting rate of 0 does not settle the matter when the dynamic switch is on.
  const bool first_order =
      sediment.sediment_on && model.options.oxygen_active &&
      (sediment.initial_sediment_decay_rate != 0 || sediment.dynamic_sediment_decay_on);
  // The zero-order part needs both a demand somewhere and something that reads it.
  return first_order || (demands_oxygen(model, waterbody) && reads_oxygen_demand(model, waterbody));
}

bool uses_cbod_decay(const Model& model, const CbodGroupParameters& group) {
  return group.cbod_group_active && group.cbod_decay_rate != 0 && model.options.oxygen_active;
}

LimbsInUse limbs_in_use(const Model& model, const ProducerParameters& group) {
  return limbs_of_plant(model, group.growth_coefficient, group.respiration_coefficient,
                        group.mortality_coefficient);
}

LimbsInUse limbs_in_use(const Model& model, const MacrophyteParameters& group) {
  return limbs_of_plant(model, group.macrophyte_max_growth_rate,
                        group.macrophyte_respiration_coefficient,
                        group.macrophyte_mortality_coefficient);
}

LimbsInUse limbs_in_use(const Model& model, const ZooplanktonParameters& group) {
  const bool oxygen = model.options.oxygen_active;
  // Feeding needs both sides, respiration only the rising one and mortality only the falling one.
  // With oxygen off and mortality 0.01, the result is falling alone, whatever the ingestion rate.
  const bool feeds = oxygen && group.zooplankton_max_ingestion_rate != 0;
  return {.rising = feeds || (oxygen && group.zooplankton_respiration_coefficient != 0),
          .falling = feeds || group.zooplankton_mortality_coefficient != 0};
}

}  // namespace pelmaridon
