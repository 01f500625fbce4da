#pragma once

// The physiology that floating and attached algae share.

#include <cstdint>
#include <optional>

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

/// The limitations that the groups before worked out in the same light, each with the bits of the
/// coefficient it was worked out from. A group whose coefficient agrees copies them.
struct LimitationsBefore {
  struct Limitation {
    std::optional<std::uint64_t> coefficient;
    ConstColumn factor;
  };
  Limitation phosphorus;
  Limitation nitrogen;
  Limitation silica;
  Limitation light;
};

/// Stores what light and each nutrient allow a group, and returns the least of them [-].
ConstColumn growth_limitation(WaterColumn& column, const ProducerParameters& producer, int group,
                              const LightField& light, LimitingNutrients limiting,
                              const LastingRates& lasting, ProducerLimitations& limitations,
                              LimitationsBefore& before);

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

/// The share of a group's nitrogen that it takes as ammonium rather than nitrate [-]. Groups whose
/// preference has the same coefficients take the same share, so a group takes that of the group
/// before it when they agree.
class AmmoniumPreference {
 public:
  ConstColumn operator()(WaterColumn& column, const ProducerParameters& producer);

 private:
  struct Kind {
    bool with_half_saturation;
    std::uint64_t half_saturation;  ///< its bits, where it counts
    bool operator==(const Kind&) const = default;
  };
  std::optional<Kind> last_kind_;
  ConstColumn last_;
};

/// Turns a group's rates per biomass into the mass that they move.
template <class Parameters>
void set_turnover(WaterColumn& column, ProducerGroup<Parameters>& group, const ProducerRates& rates,
                  ConstColumn biomass, AmmoniumPreference& ammonium_preference) {
  const ConstColumn growth_rate = column.of(rates.growth_rate, group.number);
  const ConstColumn respiration_rate = column.of(rates.respiration_rate, group.number);
  const ConstColumn excretion_rate = column.of(rates.excretion_rate, group.number);
  const ConstColumn mortality_rate = column.of(rates.mortality_rate, group.number);
  const Column growth = column.scratch();
  const Column respiration = column.scratch();
  const Column excretion = column.scratch();
  const Column mortality = column.scratch();
  column.each_layer([=](int K) {
    growth(K) = growth_rate(K) * biomass(K);
    respiration(K) = respiration_rate(K) * biomass(K);
    excretion(K) = excretion_rate(K) * biomass(K);
    mortality(K) = mortality_rate(K) * biomass(K);
  });
  group.growth = growth;
  group.respiration = respiration;
  group.excretion = excretion;
  group.mortality = mortality;
  group.ammonium_preference = ammonium_preference(column, group);
}

}  // namespace pelmaridon
