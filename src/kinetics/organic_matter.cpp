/*
 * Sets the sources of dissolved and particulate organic matter, of the phosphorus and nitrogen it
 * carries, and of the CBOD groups. Small helpers split dead producers, macrophyte litter and
 * zooplankton detritus between the pools, and the matter and nutrient routines share them, so that
 * a nutrient follows its matter. Decay and the transfers from labile to refractory come ready from
 * `processes.factors`; the mortality and grazing of the groups must also have been computed
 * before.
 */
#include "kinetics/nutrient.hpp"
#include "kinetics/routines.hpp"

namespace pelmaridon {
namespace {

// What a group of algae or epiphyton leaves in the labile pools.
auto dissolved_remains(const auto& group) {
  // Excretion is wholly dissolved, mortality only in part. With `pom_fraction` 0.8, mortality 0.10
  // and excretion 0.02 this gives 0.04, and `particulate_remains` gives 0.08, together the full
  // loss of 0.12. Change the two together, or matter is lost or made.
  return (1.0 - group.pom_fraction) * group.mortality + group.excretion;
}
auto particulate_remains(const auto& group) { return group.pom_fraction * group.mortality; }

// What dead macrophytes leave in the particulate pools.
auto labile_litter(const MacrophyteGroup& group) {
  // This and `refractory_litter` share out `particulate_mortality` without remainder: at a labile
  // fraction of 0.7, a mortality of 0.10 splits into 0.07 and 0.03.
  return group.particulate_mortality * group.macrophyte_mortality_labile_fraction;
}
auto refractory_litter(const MacrophyteGroup& group) {
  return group.particulate_mortality * (1.0 - group.macrophyte_mortality_labile_fraction);
}

/// What a zooplankton group adds to the labile particles, less what it eats of them.
auto net_detritus(const ZooplanktonGroup& group, ConstColumn lpom) {
  // `grazing_rate` is the ingestion per unit of weighted food, so preference times rate times
  // `lpom` is the part of the ingestion that came from these particles. The result is negative
  // when the group eats more of them than it leaves.
  return group.detritus() - group.zooplankton_pom_preference * group.grazing_rate * lpom;
}

void ldom_kinetics(WaterColumn& column, const Processes& processes) {
  const KineticCellFactors& factors = processes.factors;
  // `dissolved_remains` is a template and cannot be passed by name where the argument type is
  // deduced, so a lambda wraps it. `labile_litter` takes a fixed type and needs no wrapper.
  const auto remains = [](const auto& group) { return dissolved_remains(group); };
  const ConstColumn algae = column.sum(processes.algae, remains);
  const ConstColumn epiphyton = column.sum(processes.epiphyton, remains);
  const ConstColumn macrophytes =
      column.sum(processes.macrophytes,
                 [](const MacrophyteGroup& group) { return group.dissolved_mortality; });

  column.record(flux::ldom_algal_mortality, algae);
  column.record(flux::ldom_epiphyton_mortality, epiphyton);
  column.set_source(column.model.layout.ldom_index,
                    algae + epiphyton - factors.decay.ldom - factors.ldom_to_rdom + macrophytes);
}

void rdom_kinetics(WaterColumn& column, const Processes& processes) {
  const KineticCellFactors& factors = processes.factors;
  // The transfer is the same term that `ldom_kinetics` subtracts, so it moves matter between the
  // two pools and leaves their sum unchanged.
  column.set_source(column.model.layout.rdom_index, factors.ldom_to_rdom - factors.decay.rdom);
}

void lpom_kinetics(WaterColumn& column, const Processes& processes) {
  const KineticCellFactors& factors = processes.factors;
  const ConstColumn lpom = column.concentration(column.model.layout.lpom_index);
  const auto remains = [](const auto& group) { return particulate_remains(group); };
  const ConstColumn algae = column.sum(processes.algae, remains);
  const ConstColumn epiphyton = column.sum(processes.epiphyton, remains);
  const ConstColumn macrophytes = column.sum(processes.macrophytes, labile_litter);
  const ConstColumn zooplankton = column.sum(
      processes.zooplankton, [&](const auto& group) { return net_detritus(group, lpom); });
  const ConstColumn settling =
      column.net_settling(lpom, column.waterbody.kinetics.pom_settling_velocity);

  column.record(flux::lpom_algal_production, algae);
  column.record(flux::lpom_epiphyton_production, epiphyton);
  column.record(flux::lpom_net_settling, settling);
  column.set_source(column.model.layout.lpom_index, algae + epiphyton - factors.decay.lpom +
                                                        settling - factors.lpom_to_rpom +
                                                        macrophytes + zooplankton);
}

void rpom_kinetics(WaterColumn& column, const Processes& processes) {
  const KineticCellFactors& factors = processes.factors;
  const int rpom = column.model.layout.rpom_index;
  // Macrophytes feed the refractory particles directly; algae and epiphyton reach them only
  // through `lpom_to_rpom`.
  const ConstColumn macrophytes = column.sum(processes.macrophytes, refractory_litter);
  const ConstColumn settling = column.net_settling(column.concentration(rpom),
                                                   column.waterbody.kinetics.pom_settling_velocity);

  column.record(flux::rpom_net_settling, settling);
  column.set_source(rpom, factors.lpom_to_rpom + settling - factors.decay.rpom + macrophytes);
}

void dissolved_nutrient_pools(WaterColumn& column, const Processes& processes,
                              const Nutrient& nutrient) {
  const KineticCellFactors& factors = processes.factors;
  const OrganicPools<ConstColumn>& content = nutrient.of(factors.content);
  const auto remains = [&](const auto& group) {
    return dissolved_remains(group) * (group.*nutrient.producer_ratio);
  };
  const ConstColumn algae = column.sum(processes.algae, remains);
  const ConstColumn epiphyton = column.sum(processes.epiphyton, remains);
  const ConstColumn macrophytes = column.sum(processes.macrophytes, [&](const auto& group) {
    return group.dissolved_mortality * (group.*nutrient.macrophyte_fraction);
  });

  const OrganicPools<int> pools = nutrient.pools(column.model.layout);
  // Each flux carries the nutrient at the content of the pool it leaves. A transfer of 0.5 at an
  // ldom content of 0.01 takes 0.005 from this pool and adds the same 0.005 to the next; using the
  // content of rdom for it would break the balance.
  column.set_source(pools.ldom, algae + epiphyton + macrophytes -
                                    (factors.decay.ldom + factors.ldom_to_rdom) * content.ldom);
  column.set_source(pools.rdom,
                    factors.ldom_to_rdom * content.ldom - factors.decay.rdom * content.rdom);
}

/// The nutrients of dead epiphyton go to the sediment, not into these pools.
void particulate_nutrient_pools(WaterColumn& column, const Processes& processes,
                                const Nutrient& nutrient) {
  const KineticCellFactors& factors = processes.factors;
  const OrganicPools<ConstColumn>& content = nutrient.of(factors.content);
  const ConstColumn lpom = column.concentration(column.model.layout.lpom_index);
  const ConstColumn rpom = column.concentration(column.model.layout.rpom_index);
  const double velocity = column.waterbody.kinetics.pom_settling_velocity;

  const ConstColumn algae = column.sum(processes.algae, [&](const AlgalGroup& group) {
    return particulate_remains(group) * (group.*nutrient.producer_ratio);
  });
  const ConstColumn zooplankton = column.sum(processes.zooplankton, [&](const auto& group) {
    return net_detritus(group, lpom) * (group.*nutrient.zooplankton_fraction);
  });
  const auto macrophytes = [&](auto litter) {
    return column.sum(processes.macrophytes, [&](const MacrophyteGroup& group) {
      return litter(group) * (group.*nutrient.macrophyte_fraction);
    });
  };

  const OrganicPools<int> pools = nutrient.pools(column.model.layout);
  // Matter times content is the concentration of the nutrient in the particles. It sinks at the
  // velocity that `lpom_kinetics` uses, which keeps the nutrient with its carrier.
  column.set_source(pools.lpom, algae + macrophytes(labile_litter) + zooplankton -
                                    (factors.decay.lpom + factors.lpom_to_rpom) * content.lpom +
                                    column.net_settling(lpom * content.lpom, velocity));
  column.set_source(pools.rpom, factors.lpom_to_rpom * content.lpom +
                                    macrophytes(refractory_litter) -
                                    factors.decay.rpom * content.rpom +
                                    column.net_settling(rpom * content.rpom, velocity));
}

}  // namespace

void organic_matter_kinetics(WaterColumn& column, const Processes& processes) {
  const ConstituentState& constituents = column.model.constituents;
  const ConstituentLayout& layout = column.model.layout;
  // Each pool is tested on its own, so a model may track only some of the four.
  if (constituents.is_active(layout.ldom_index)) ldom_kinetics(column, processes);
  if (constituents.is_active(layout.rdom_index)) rdom_kinetics(column, processes);
  if (constituents.is_active(layout.lpom_index)) lpom_kinetics(column, processes);
  if (constituents.is_active(layout.rpom_index)) rpom_kinetics(column, processes);
}

// No pool is tested for activity here, so the caller decides when this runs. The two calls set
// different pools, and neither reads what the other sets.
void organic_phosphorus_kinetics(WaterColumn& column, const Processes& processes) {
  dissolved_nutrient_pools(column, processes, nutrients::phosphorus);
  particulate_nutrient_pools(column, processes, nutrients::phosphorus);
}

void organic_nitrogen_kinetics(WaterColumn& column, const Processes& processes) {
  dissolved_nutrient_pools(column, processes, nutrients::nitrogen);
  particulate_nutrient_pools(column, processes, nutrients::nitrogen);
}

void cbod_kinetics(WaterColumn& column, const Processes& processes) {
  const ConstituentLayout& layout = column.model.layout;
  for (const CbodGroup& group : processes.cbod) {
    // Matter, phosphorus and nitrogen of a group decay at one rate and sink at one velocity, so
    // each pool loses in proportion to what it holds: at a rate of 0.1, matter of 4 loses 0.4 and
    // phosphorus of 0.04 loses 0.004. Inactive pools are skipped, since a group may hold its
    // nutrients as fixed ratios instead.
    for (const int pool : {group.constituent, layout.cbod_phosphorus_index(group.number),
                           layout.cbod_nitrogen_index(group.number)}) {
      if (!column.model.constituents.is_active(pool)) continue;
      const ConstColumn matter = column.concentration(pool);
      column.set_source(pool, column.net_settling(matter, group.cbod_settling_velocity) -
                                  group.decay_rate * matter);
    }
  }
  // This sum serves the records alone and covers the matter, not its nutrient pools.
  if (!column.records(flux::cbod_decay)) return;
  column.record(flux::cbod_decay, column.sum(processes.cbod, [&](const CbodGroup& group) {
    return group.decay_rate * column.concentration(group.constituent);
  }));
}

}  // namespace pelmaridon
