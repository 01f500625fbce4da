/*
 * Computes the rates of algae and zooplankton and turns them into sources for their constituents.
 * The compute routines fill the groups in `processes` and the kinetics routines only read them, so
 * both compute routines must run first: even the algal source needs the grazing of the
 * zooplankton. `compute_feeding` supplies that link, a grazing rate per unit of weighted food
 * which, times a preference and a concentration, gives the loss of a prey.
 */
#include "kinetics/plankton.hpp"

#include "kinetics/producers.hpp"
#include "kinetics/routines.hpp"

namespace pelmaridon {
namespace {

constexpr double hypoxia_threshold = 2.0;  // under it zooplankton stop feeding [g/m3]
constexpr double hypoxia_mortality_factor = 2.0;
constexpr double least_mortality_share = 0.02;  // at the temperatures that suit zooplankton best

/// What a zooplankton group can eat, weighted by its preferences [g/m3].
ConstColumn zooplankton_food(WaterColumn& column, const Processes& processes,
                             const ZooplanktonGroup& grazer) {
  // The sum runs over every zooplankton group, the grazer itself included, so its preference for
  // its own number decides whether it eats its own kind.
  const ConstColumn prey = column.sum(processes.zooplankton, [&](const ZooplanktonGroup& group) {
    return grazer.zooplankton_zooplankton_preference(group.number) *
           column.concentration(group.constituent);
  });
  const ConstColumn algae = column.sum(processes.algae, [&](const AlgalGroup& group) {
    return grazer.zooplankton_algae_preference(group.number) *
           column.concentration(group.constituent);
  });
  const ConstColumn lpom = column.concentration(column.model.layout.lpom_index);
  return column.evaluate(grazer.zooplankton_pom_preference * lpom + prey + algae);
}

void compute_feeding(WaterColumn& column, const Processes& processes, ZooplanktonGroup& group,
                     TemperatureSuitability temperature) {
  const ConstColumn food = zooplankton_food(column, processes, group);
  const ConstColumn oxygen = column.concentration(column.model.layout.dissolved_oxygen_index);
  // Food 1.1, threshold 0.1 and half-saturation 0.9 give (1.1 - 0.1) / (0.9 + 1.1) = 0.5 of the
  // greatest rate. Under the threshold the quotient turns negative and `greater` holds it at zero,
  // since ingestion cannot give food back.
  const auto appetite = greater(temperature.activity() * group.zooplankton_max_ingestion_rate *
                                    (food - group.zooplankton_food_threshold) /
                                    (group.zooplankton_half_saturation + food),
                                0.0) *
                        column.concentration(group.constituent);
  const Column ingestion = column.scratch();
  const Column grazing_rate = column.scratch();
  column.each_layer([=](int K) {
    // The test on food also guards the division by it below. Oxygen of exactly 2.0 still allows
    // feeding.
    const bool feeds = food(K) > vanishing_concentration && oxygen(K) >= hypoxia_threshold;
    ingestion(K) = feeds ? appetite(K) : 0.0;
    // Dividing by the weighted food lets each prey be charged by its preference times its
    // concentration, and these shares add up to the ingestion: 0.05 eaten from food of 1.1 gives a
    // rate of about 0.045.
    grazing_rate(K) = feeds ? ingestion(K) / food(K) : 0.0;
  });
  group.ingestion = ingestion;
  group.grazing_rate = grazing_rate;
}

void compute_losses(WaterColumn& column, const Processes& processes, ZooplanktonGroup& group,
                    TemperatureSuitability temperature) {
  // A population under the threshold lies dormant, so that it never dies out.
  const auto awake = layerwise(
      [](double biomass, double threshold) { return biomass >= threshold ? biomass : 0.0; },
      column.concentration(group.constituent), group.zooplankton_food_threshold);
  const auto hypoxia = layerwise(
      [](double oxygen) { return oxygen < hypoxia_threshold ? hypoxia_mortality_factor : 1.0; },
      column.concentration(column.model.layout.dissolved_oxygen_index));

  // Only the rising response enters, so respiration does not drop with the falling one as
  // mortality climbs.
  group.respiration =
      column.evaluate(temperature.rising * group.zooplankton_respiration_coefficient *
                      processes.factors.oxygen_present * awake);
  // Mortality grows as the falling response drops: a response of 0.7 gives 0.3, while a full
  // response of 1 gives 0, which is raised to 0.02 so that an awake population still loses some.
  group.mortality = column.evaluate(greater(1.0 - temperature.falling, least_mortality_share) *
                                    group.zooplankton_mortality_coefficient * hypoxia * awake);
}

}  // namespace

void compute_algal_rates(WaterColumn& column, Processes& processes, LastingRates& lasting,
                         ProducerLimitations& limitations) {
  if (processes.algae.empty()) return;
  const Options& options = column.model.options;
  const LimitingNutrients limiting{options.phosphorus_active, options.nitrogen_active,
                                   options.silica_active};
  const LightField light(column, column.of(column.model.surface.H2));
  LimitationsBefore limitations_before;
  AmmoniumPreference ammonium_preference;

  for (AlgalGroup& group : processes.algae) {
    const TemperatureSuitability temperature{processes.responses(group.curve.rising),
                                             processes.responses(group.curve.falling)};
    // The order of these steps matters: the loss rates read the light limitation of this group,
    // and `set_turnover` works from the growth and loss rates already stored in `lasting.algae`.
    const ConstColumn limitation = growth_limitation(column, group, group.number, light, limiting,
                                                     lasting, limitations, limitations_before);
    column.store(column.of(lasting.algae.growth_rate, group.number),
                 group.growth_coefficient * temperature.activity() * limitation);
    store_loss_rates(column, group, group.number, temperature,
                     column.of(limitations.light, group.number), processes.factors.oxygen_present,
                     lasting.algae);
    set_turnover(column, group, lasting.algae, column.concentration(group.constituent),
                 ammonium_preference);
  }
}

void compute_zooplankton_rates(WaterColumn& column, Processes& processes) {
  // Food is measured from concentrations, not from the rates of other groups, so the groups can be
  // taken in any order.
  for (ZooplanktonGroup& group : processes.zooplankton) {
    const TemperatureSuitability temperature{processes.responses(group.curve.rising),
                                             processes.responses(group.curve.falling)};
    compute_feeding(column, processes, group, temperature);
    compute_losses(column, processes, group, temperature);
  }
}

void algae_kinetics(WaterColumn& column, const Processes& processes) {
  for (const AlgalGroup& group : processes.algae) {
    const ConstColumn algae = column.concentration(group.constituent);
    const ConstColumn settling =
        column.net_settling_or_rising(algae, group.algal_settling_velocity);
    const ConstColumn grazing_rate = column.sum(processes.zooplankton, [&](const auto& grazer) {
      return grazer.zooplankton_algae_preference(group.number) * grazer.grazing_rate;
    });
    column.set_source(group.constituent, group.growth - group.excretion - group.mortality -
                                             group.respiration + settling - grazing_rate * algae);
  }
}

void zooplankton_kinetics(WaterColumn& column, const Processes& processes) {
  for (const ZooplanktonGroup& group : processes.zooplankton) {
    const ConstColumn predation_rate = column.sum(processes.zooplankton, [&](const auto& predator) {
      return predator.zooplankton_zooplankton_preference(group.number) * predator.grazing_rate;
    });
    // Only the assimilated part of the food becomes biomass: an ingestion of 0.05 at an efficiency
    // of 0.6 adds 0.03. The prey still loses the full 0.05.
    column.set_source(group.constituent,
                      group.ingestion * group.zooplankton_assimilation_efficiency -
                          group.respiration - group.mortality -
                          predation_rate * column.concentration(group.constituent));
  }
}

}  // namespace pelmaridon
