/*
 * Builds the source terms of phosphate, ammonium and nitrate from group rates and cell factors
 * that must already stand in `processes`. Phosphate and ammonium share one path,
 * `biological_source`; a `Nutrient`, a table of flux slots and an uptake function tell it which of
 * the two it serves. Nitrate has a balance of its own and meets ammonium at two points:
 * nitrification, and the split of algal and epiphyton uptake by `ammonium_preference`.
 */
#include "kinetics/nutrient.hpp"
#include "kinetics/routines.hpp"

namespace pelmaridon {
namespace {

/// The fluxes that phosphate and ammonium both have.
struct NutrientSlots {
  int algal_respiration, algal_growth, algal_net;
  int epiphyton_respiration, epiphyton_growth, epiphyton_net;
  int pom_decay, dom_decay, om_decay;
  int sediment_decay, sod_release;
};

// The values are matched to the members by position, and they are plain integers, so an exchanged
// pair would still compile and put a flux in the wrong record.
constexpr NutrientSlots phosphate_slots{
    flux::po4_algal_respiration, flux::po4_algal_growth,
    flux::po4_algal_net,         flux::po4_epiphyton_respiration,
    flux::po4_epiphyton_growth,  flux::po4_epiphyton_net,
    flux::po4_pom_decay,         flux::po4_dom_decay,
    flux::po4_om_decay,          flux::po4_sediment_decay,
    flux::po4_sod_release};

constexpr NutrientSlots ammonium_slots{flux::nh4_algal_respiration, flux::nh4_algal_growth,
                                       flux::nh4_algal_net,         flux::nh4_epiphyton_respiration,
                                       flux::nh4_epiphyton_growth,  flux::nh4_epiphyton_net,
                                       flux::nh4_pom_decay,         flux::nh4_dom_decay,
                                       flux::nh4_om_decay,          flux::nh4_sediment_decay,
                                       flux::nh4_sod_release};

/// A group that nitrogen cannot limit fixes its own, and takes none from the water.
auto nitrogen_uptake(const auto& group) {
  // Growth of 0.5 at an `n_ratio` of 0.08 takes 0.04; the same growth takes 0 when
  // `n_half_saturation` is 0.
  return group.growth * (group.n_half_saturation > 0 ? group.n_ratio : 0.0);
}

/// What respiration returns less what growth takes, for algae and epiphyton.
auto net_from_producers(WaterColumn& column, const Processes& processes, const Nutrient& nutrient,
                        const NutrientSlots& slots, auto uptake) {
  const auto release = [&](const auto& group) {
    return group.respiration * (group.*nutrient.producer_ratio);
  };
  const auto net_of = [&](const auto& groups, int respiration_slot, int growth_slot, int net_slot) {
    // The gross fluxes serve the records alone, so they are summed only when their slot is
    // recorded. The net is needed for the source in any case.
    if (column.records(respiration_slot))
      column.record(respiration_slot, column.sum(groups, release));
    if (column.records(growth_slot)) column.record(growth_slot, column.sum(groups, uptake));
    const ConstColumn net =
        column.sum(groups, [&](const auto& group) { return release(group) - uptake(group); });
    column.record(net_slot, net);
    return net;
  };
  return net_of(processes.algae, slots.algal_respiration, slots.algal_growth, slots.algal_net) +
         net_of(processes.epiphyton, slots.epiphyton_respiration, slots.epiphyton_growth,
                slots.epiphyton_net);
}

/// What the decay of organic matter, of CBOD and of the sediments sets free.
auto from_decay(WaterColumn& column, const Processes& processes, const Nutrient& nutrient,
                const NutrientSlots& slots) {
  const KineticCellFactors& factors = processes.factors;
  const OrganicPools<ConstColumn>& content = nutrient.of(factors.content);
  // `factors.decay` counts organic matter, and `content` is the nutrient in a unit of it: a decay
  // of 0.2 at a content of 0.01 frees 0.002.
  const auto pom = content.lpom * factors.decay.lpom + content.rpom * factors.decay.rpom;
  const auto dom = content.ldom * factors.decay.ldom + content.rdom * factors.decay.rdom;
  const ConstColumn sediment = nutrient.of(factors.sediment_decay);
  const auto anoxic_bed = factors.sod_decay *
                          (column.waterbody.kinetics.*nutrient.sod_release_fraction) *
                          factors.anaerobic_factor();
  const ConstColumn cbod = column.sum(processes.cbod, [&](const CbodGroup& group) {
    // A CBOD group either tracks this nutrient in a constituent of its own or holds it in a fixed
    // ratio to its matter. At a decay rate of 0.1, a pool of 0.04 frees 0.004; without a pool,
    // matter of 4 at a ratio of 0.01 frees the same. Applying the ratio to a pool would convert
    // twice.
    const bool pooled = group.*nutrient.cbod_pool_active;
    const int carrier =
        pooled ? nutrient.cbod_pool(column.model.layout, group.number) : group.constituent;
    return group.decay_rate * column.concentration(carrier) *
           (pooled ? 1.0 : group.*nutrient.cbod_ratio);
  });

  column.record(slots.pom_decay, pom);
  column.record(slots.dom_decay, dom);
  column.record(slots.om_decay, pom + dom);
  column.record(slots.sediment_decay, sediment);
  column.record(slots.sod_release, anoxic_bed);
  return column.evaluate(pom + dom + sediment + anoxic_bed + cbod);
}

/// Everything by which a nutrient leaves and re-enters living and dead matter.
auto biological_source(WaterColumn& column, const Processes& processes, const Nutrient& nutrient,
                       const NutrientSlots& slots, auto uptake) {
  const auto producers = net_from_producers(column, processes, nutrient, slots, uptake);
  const auto decay = from_decay(column, processes, nutrient, slots);
  const ConstColumn macrophytes = column.sum(processes.macrophytes, [&](const auto& group) {
    // Part of the nutrient comes from the bed, so growth charges the water with the rest only,
    // while respiration returns to the water in full. Growth 1.0, respiration 0.2 and a sediment
    // fraction of 0.7 give 0.2 - 0.3 = -0.1, times the nutrient fraction.
    const double from_water = 1.0 - group.*nutrient.macrophyte_sediment_fraction;
    return (group.respiration - group.growth * from_water) * (group.*nutrient.macrophyte_fraction);
  });
  const ConstColumn zooplankton = column.sum(processes.zooplankton, [&](const auto& group) {
    return group.respiration * (group.*nutrient.zooplankton_fraction);
  });
  return producers + decay + macrophytes + zooplankton;
}

}  // namespace

void phosphate_kinetics(WaterColumn& column, const Processes& processes) {
  const int phosphate = column.model.layout.phosphate_index;
  const auto uptake = [](const auto& group) { return group.growth * group.p_ratio; };
  const auto biology =
      biological_source(column, processes, nutrients::phosphorus, phosphate_slots, uptake);
  // The velocity is multiplied into the concentration beforehand, so `net_settling` gets 1.0;
  // passing it again would count it twice.
  const ConstColumn settling = column.net_settling(
      column.concentration(phosphate) * processes.factors.sorbed_settling_velocity, 1.0);

  column.record(flux::po4_net_settling, settling);
  column.set_source(phosphate, biology + settling);
}

void ammonium_kinetics(WaterColumn& column, const Processes& processes) {
  const auto uptake = [](const auto& group) {
    return nitrogen_uptake(group) * group.ammonium_preference;
  };
  const auto biology =
      biological_source(column, processes, nutrients::nitrogen, ammonium_slots, uptake);
  // Nitrification leaves here and enters `nitrate_kinetics` with the same value, so the two
  // sources must change together.
  column.set_source(column.model.layout.ammonium_index, biology - processes.factors.nitrification);
}

void nitrate_kinetics(WaterColumn& column, const Processes& processes) {
  const KineticCellFactors& factors = processes.factors;
  const int nitrate = column.model.layout.nitrate_index;
  const auto uptake = [](const auto& group) {
    // This is the complement of the ammonium share: an uptake of 0.04 at a preference of 0.75
    // takes 0.03 from ammonium and 0.01 from nitrate.
    return nitrogen_uptake(group) * (1.0 - group.ammonium_preference);
  };
  const ConstColumn algae = column.sum(processes.algae, uptake);
  const ConstColumn epiphyton = column.sum(processes.epiphyton, uptake);
  const auto bed =
      column.concentration(nitrate) * factors.nitrate_uptake_velocity * column.bed_per_volume();

  column.record(flux::no3_algal_growth, algae);
  column.record(flux::no3_epiphyton_growth, epiphyton);
  column.record(flux::no3_sediment_uptake, bed);
  // Respiration does not appear because `ammonium_kinetics` returns its nitrogen as ammonium; what
  // macrophytes take from the water is charged there too.
  column.set_source(nitrate,
                    factors.nitrification - factors.denitrification - algae - epiphyton - bed);
}

}  // namespace pelmaridon
