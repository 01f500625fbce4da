#pragma once

// The physiology that floating and attached algae share.

#include "kinetics/lasting_rates.hpp"
#include "kinetics/light.hpp"

namespace pelmaridon {

/// The share of the fastest growth that a resource allows (Monod).
auto monod(Term auto resource, double half_saturation) {
  return resource / (half_saturation + resource + denominator_guard);
}

/// The nutrients whose shortage can slow growth.
struct LimitingNutrients {
  bool phosphorus = true;
  bool nitrogen = true;
  bool silica = true;
};

/// Stores what light and each nutrient allow a group, and returns the least of them [-].
ConstColumn growth_limitation(WaterColumn& column, const ProducerParameters& producer, int group,
                              const LightField& light, LimitingNutrients limiting,
                              const LastingRates& lasting, ProducerLimitations& limitations);

/// How the temperature of each layer suits a group [-].
struct TemperatureSuitability {
  ConstColumn rising;
  ConstColumn falling;

  /// On growth, respiration and excretion.
  auto activity() const { return rising * falling; }
  /// On mortality, which keeps climbing above the optimum.
  auto stress() const { return rising + 1.0 - falling; }
};

/// Stores the rates at which a group, whose growth rate is known, loses biomass.
void store_loss_rates(WaterColumn& column, const ProducerParameters& producer, int group,
                      TemperatureSuitability temperature, ConstColumn light_limitation,
                      ConstColumn oxygen_present, ProducerRates& rates);

/// The share of a group's nitrogen that it takes as ammonium rather than nitrate [-].
ConstColumn ammonium_preference(WaterColumn& column, const ProducerParameters& producer);

/// Turns a group's rates per biomass into the mass that they move.
template <class Parameters>
void set_turnover(WaterColumn& column, ProducerGroup<Parameters>& group, const ProducerRates& rates,
                  ConstColumn biomass) {
  const auto moved_by = [&](const PerCellAndGroup& rate) {
    return column.evaluate(column.of(rate, group.number) * biomass);
  };
  group.growth = moved_by(rates.growth_rate);
  group.respiration = moved_by(rates.respiration_rate);
  group.excretion = moved_by(rates.excretion_rate);
  group.mortality = moved_by(rates.mortality_rate);
  group.ammonium_preference = ammonium_preference(column, group);
}

}  // namespace pelmaridon
