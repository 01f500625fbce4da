/*
 * Grows and removes the algae attached to the bed and banks. A kinetic update stores the
 * temperature multipliers and the turnover; each step then derives growth and losses from light,
 * nutrients and crowding, and moves the biomass by their balance. The rates pass between these
 * functions in the EpiphytonRates of LastingRates, so an update must come before the first step.
 */
#include "kinetics/epiphyton.hpp"

#include "kinetics/producers.hpp"
#include "model/epiphyton_cover.hpp"

namespace pelmaridon {
namespace {

/// A thick mat shades and starves its own lower cells.
double crowding_factor(double biomass, double half_saturation) {
  // Equals half / (half + biomass): with a half-saturation of 20, a biomass of 60 leaves 1 - 60 /
  // 80 = 0.25 of the growth. The test covers a bare cell with a half-saturation of 0, which grows
  // unhindered.
  const double denominator = half_saturation + biomass;
  return denominator != 0 ? 1.0 - biomass / denominator : 1.0;
}

/// The growth rate at which a group would empty its cell of a nutrient within the step [1/s].
auto supply_limit(const WaterColumn& column, const EpiphytonGroup& group, ConstColumn biomass) {
  const Model& model = column.model;
  const ConstColumn thickness = column.of(model.surface.H1);
  const ConstColumn phosphorus = column.concentration(model.layout.phosphate_index);
  const auto nitrogen = column.concentration(model.layout.ammonium_index) +
                        column.concentration(model.layout.nitrate_index);
  // Biomass is per area, so dividing by thickness gives the mass per volume that draws on the
  // nutrient. Nitrogen of 0.3 with a ratio of 0.08, a biomass of 10, a thickness of 1 and a step
  // of 100 s limits growth to 0.3 / 80 = 0.00375. The guard keeps the quotient finite at zero
  // biomass.
  const auto exposure = model.time.DLT * biomass;

  // Calibrated models rely on the surface cell's thickness in the limit for phosphorus.
  return lesser(phosphorus / (group.p_ratio / thickness(column.KT) * exposure + denominator_guard),
                nitrogen / (group.n_ratio * exposure / thickness + denominator_guard));
}

}  // namespace

void update_epiphyton_turnover(WaterColumn& column, Processes& processes, EpiphytonRates& rates) {
  AmmoniumPreference ammonium_preference;
  for (EpiphytonGroup& group : processes.epiphyton) {
    column.store(column.of(rates.rising_multiplier, group.number),
                 processes.responses(group.curve.rising));
    column.store(column.of(rates.falling_multiplier, group.number),
                 processes.responses(group.curve.falling));
    set_turnover(column, group, rates,
                 column.of(column.model.epiphyton.epiphyton_concentration, group.number),
                 ammonium_preference);
  }
}

void compute_epiphyton_rates(WaterColumn& column, const Processes& processes, LastingRates& lasting,
                             EpiphytonState& state) {
  // Spares a column without epiphyton the light field.
  if (processes.epiphyton.empty()) return;
  EpiphytonRates& rates = lasting.epiphyton;
  const LightField light(column, column.of(column.model.surface.H1));
  LimitationsBefore limitations_before;

  for (const EpiphytonGroup& group : processes.epiphyton) {
    const int number = group.number;
    const TemperatureSuitability temperature{column.of(rates.rising_multiplier, number),
                                             column.of(rates.falling_multiplier, number)};
    const ConstColumn limitation = growth_limitation(column, group, number, light, {}, lasting,
                                                     state.limitations, limitations_before);
    const ConstColumn biomass = column.of(state.EPI, number);
    const auto crowding =
        layerwise([](double mat, double half) { return crowding_factor(mat, half); }, biomass,
                  group.epiphyton_biomass_half_saturation);
    // Crowding and the limitation scale the potential growth, while the supply caps the result:
    // the smaller rate wins.
    column.store(column.of(rates.growth_rate, number),
                 lesser(group.growth_coefficient * temperature.activity() * limitation * crowding,
                        supply_limit(column, group, biomass)));
    store_loss_rates(column, group, number, temperature, column.of(state.limitations.light, number),
                     column.of(lasting.oxygen_present), rates);
  }
}

void epiphyton_kinetics(Model& model, WaterColumn& column, const Processes& processes,
                        LastingRates& lasting) {
  EpiphytonState& state = model.epiphyton;
  compute_epiphyton_rates(column, processes, lasting, state);
  const EpiphytonRates& rates = lasting.epiphyton;
  for (const EpiphytonGroup& group : processes.epiphyton) {
    const int number = group.number;
    // The last term is divided by the layer thickness to become a rate, so thin layers lose more:
    // 0.001 over 0.5 m is 0.002.
    const auto net_rate =
        column.of(rates.growth_rate, number) - column.of(rates.respiration_rate, number) -
        column.of(rates.mortality_rate, number) - column.of(rates.excretion_rate, number) -
        group.epiphyton_rate_value5 / column.of(model.surface.H1);
    const Column biomass = column.of(state.EPI, number);
    // An explicit step can overshoot: a biomass of 10 at a net rate of -0.002 over 600 s would
    // reach -2 and is held at 0. From 0 it cannot regrow, as growth is proportional to the
    // biomass.
    column.store(biomass, greater(biomass + net_rate * biomass * model.time.DLT, 0.0));
    // Comes after the store, because it gets the model and indices and not the new biomass itself.
    weigh_epiphyton(model, column.KT, column.I, number);
  }
}

}  // namespace pelmaridon
