/*
 * Computes, layer by layer, how far light and nutrients limit a group, how fast it loses biomass
 * and what share of its nitrogen is ammonium. Groups are handled one after another, and a group
 * whose coefficients match those remembered from an earlier one reuses that result. The growth
 * rate must be stored between the limitation and the losses, because excretion is capped by it.
 * The memories are keyed by coefficients alone, so they hold only for one column in an unchanged
 * state.
 */
#include "kinetics/producers.hpp"

#include <bit>

namespace pelmaridon {
namespace {

// Any other option takes the plain ratio of ammonium to the sum of both.
constexpr int half_saturation_preference = 2;

/// Thomann and Fitzpatrick (1982), over one denominator. That is 0 only without a half-saturation,
/// and then any ammonium is preferred.
double preference_with_half_saturation(double ammonium, double nitrate, double half_saturation) {
  // With ammonium 0.1, nitrate 0.3 and half-saturation 0.1 the total is 0.4, the denominator 0.4 *
  // 0.4 * 0.2 = 0.032 and the numerator 0.1 * (0.02 + 0.12) = 0.014, which gives 0.4375. The plain
  // ratio would give 0.25.
  const double total = nitrate + ammonium + denominator_guard;
  const double denominator = total * (nitrate + half_saturation) * (ammonium + half_saturation);
  const double numerator =
      ammonium * (half_saturation * (ammonium + half_saturation) + nitrate * total);
  const double any_ammonium = ammonium > 0 ? 1.0 : 0.0;
  return denominator != 0 ? numerator / denominator : any_ammonium;
}

}  // namespace

ConstColumn growth_limitation(WaterColumn& column, const ProducerParameters& producer, int group,
                              const LightField& light, LimitingNutrients limiting,
                              const LastingRates& lasting, ProducerLimitations& limitations,
                              LimitationsBefore& before) {
  const ConstituentLayout& layout = column.model.layout;
  // The same coefficient gives the same bits from the same profile: a copy will do.
  const auto from_before = [&](LimitationsBefore::Limitation& last, Column factor,
                               double coefficient, const auto& compute) {
    // An empty optional equals no value, so the first group always computes.
    const auto bits = std::bit_cast<std::uint64_t>(coefficient);
    if (last.coefficient == bits) {
      column.store(factor, last.factor);
    } else {
      compute();
    }
    // The memory now points to this group's own column, which holds the same values whether copied
    // or computed.
    last = {bits, factor};
  };
  const auto limitation = [&](PerCellAndGroup& planes, LimitationsBefore::Limitation& last,
                              bool limits, double half_saturation, Profile auto nutrient) {
    const Column factor = column.of(planes, group);
    // A nutrient that does not limit, or has no half-saturation, leaves its plane as it stands,
    // and that value enters the minimum below. The memory is left alone too, so a later group can
    // still copy from an earlier one.
    if (limits && half_saturation != 0) {
      from_before(last, factor, half_saturation,
                  [&] { column.store(factor, monod(nutrient, half_saturation)); });
    }
    return factor;
  };
  // Only the dissolved share of phosphate counts, while nitrogen counts ammonium and nitrate
  // together.
  const Column by_phosphorus = limitation(limitations.phosphorus, before.phosphorus,
                                          limiting.phosphorus, producer.p_half_saturation,
                                          column.of(lasting.dissolved_phosphate_fraction) *
                                              column.concentration(layout.phosphate_index));
  const Column by_nitrogen = limitation(
      limitations.nitrogen, before.nitrogen, limiting.nitrogen, producer.n_half_saturation,
      column.concentration(layout.ammonium_index) + column.concentration(layout.nitrate_index));
  const Column by_silica =
      limitation(limitations.silica, before.silica, limiting.silica, producer.si_half_saturation,
                 column.concentration(layout.dissolved_silica_index));

  const Column by_light = column.of(limitations.light, group);
  from_before(before.light, by_light, producer.light_saturation,
              [&] { light.store_limitation(column, producer.light_saturation, by_light); });
  // The scarcest resource alone sets the limit; the factors are not multiplied. Light 0.5, silica
  // 1, nitrogen 0.3 and phosphorus 0.75 give 0.3.
  return column.evaluate(lesser(lesser(by_light, by_silica), lesser(by_nitrogen, by_phosphorus)));
}

void store_loss_rates(WaterColumn& column, const ProducerParameters& producer, int group,
                      TemperatureSuitability temperature, ConstColumn light_limitation,
                      ConstColumn oxygen_present, ProducerRates& rates) {
  // Respiration stops where `oxygen_present` is 0; mortality below does not depend on it.
  column.store(column.of(rates.respiration_rate, group),
               producer.respiration_coefficient * temperature.activity() * oxygen_present);
  column.store(column.of(rates.mortality_rate, group),
               producer.mortality_coefficient * temperature.stress());
  // Excretion rises as light falls but may not exceed growth. With light limitation 0.2,
  // coefficient 0.04 and activity 0.5 it would be 0.016, and a growth rate of 0.01 cuts it to
  // 0.01.
  column.store(
      column.of(rates.excretion_rate, group),
      lesser((1.0 - light_limitation) * producer.excretion_coefficient * temperature.activity(),
             column.of(rates.growth_rate, group)));
}

ConstColumn AmmoniumPreference::operator()(WaterColumn& column,
                                           const ProducerParameters& producer) {
  const bool with_half_saturation =
      producer.ammonium_preference_option == half_saturation_preference;
  const double half_saturation = producer.nh4_preference_half_saturation;
  // An unused half-saturation is recorded as 0, so groups that differ only in it still agree.
  const Kind kind{with_half_saturation,
                  with_half_saturation ? std::bit_cast<std::uint64_t>(half_saturation) : 0};
  // Only the latest kind is remembered: for kinds A, B, A the third group computes again.
  if (kind == last_kind_) return last_;
  last_kind_ = kind;

  const ConstColumn ammonium = column.concentration(column.model.layout.ammonium_index);
  const ConstColumn nitrate = column.concentration(column.model.layout.nitrate_index);
  if (!with_half_saturation) {
    return last_ = column.evaluate(ammonium / (nitrate + ammonium + denominator_guard));
  }
  return last_ = column.evaluate(Formula{[=](int K) {
    return preference_with_half_saturation(ammonium(K), nitrate(K), half_saturation);
  }});
}

}  // namespace pelmaridon
