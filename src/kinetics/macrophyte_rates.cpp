/*
 * Computes how fast rooted plants grow, respire and die, and how they shade the water.
 * `add_macrophyte_shade` goes first: it follows the light down every plant column, leaves the mean
 * light in `column_light` and adds the plants to the extinction. `compute_macrophyte_rates` then
 * combines light, nutrients and temperature into rates for each group. Those rates last until the
 * next update, while the turnover derived from them is put in the group, in scratch storage, for
 * use in the column in hand.
 */
#include "kinetics/macrophyte_rates.hpp"

#include <algorithm>

#include "kinetics/producers.hpp"
#include "model/plant_columns.hpp"

namespace pelmaridon {
namespace {

/// By the plants of column J in layer K [1/m].
double plant_extinction(const WaterColumn& column, const Processes& processes, int J, int K) {
  const Model& model = column.model;
  const int I = column.I;
  const double volume = model.grid.segment_length(I) *
                        model.macrophytes.macrophyte_bed_width(J, I) * model.surface.H2(K, I);
  // An extinction read from a file already stands for the total, so plants add nothing to it; a
  // column without water has no volume to divide by.
  if (volume <= 0 || column.waterbody.light.extinction_input_on) return 0;
  double shade = 0;
  for (const MacrophyteGroup& group : processes.macrophytes) {
    shade += group.macrophyte_light_extinction *
             model.macrophytes.macrophyte_biomass(J, K, I, group.number);
  }
  return shade / volume;
}

/// Stores what each nutrient allows a group, and returns the least of them [-].
ConstColumn nutrient_limitation(WaterColumn& column, const KineticCellFactors& factors,
                                const MacrophyteGroup& group, MacrophyteLimitations& limitations) {
  const Model& model = column.model;
  const auto limitation = [&](PerCellAndGroup& planes, double half_saturation, double from_roots,
                              Profile auto nutrient) {
    const Column factor = column.of(planes, group.number);
    // With no half-saturation, or with roots that supply everything, the plane is not written, and
    // the value it already holds enters the minimum.
    if (half_saturation != 0 && from_roots < 1) {
      column.store(factor, monod(nutrient, half_saturation));
    }
    return factor;
  };
  // Only the dissolved share of the phosphate counts as food.
  const Column by_phosphorus = limitation(
      limitations.phosphorus, group.macrophyte_phosphorus_half_saturation,
      group.macrophyte_sediment_phosphorus_fraction,
      factors.dissolved_phosphate_fraction * column.concentration(model.layout.phosphate_index));
  const Column by_nitrogen =
      limitation(limitations.nitrogen, group.macrophyte_nitrogen_half_saturation,
                 group.macrophyte_sediment_nitrogen_fraction,
                 column.concentration(model.layout.ammonium_index));
  const Column by_carbon =
      limitation(limitations.carbon, group.macrophyte_carbon_half_saturation, 0.0,
                 column.of(model.constituents.derived_constituents, derived::CO2));
  // The scarcest nutrient rules and the limits are not multiplied: 0.8, 0.5 and 0.9 give 0.5.
  return column.evaluate(lesser(by_carbon, lesser(by_nitrogen, by_phosphorus)));
}

/// Spreads what the plant columns of a group exchange with the water over the whole layers.
void set_turnover(WaterColumn& column, MacrophyteGroup& group, const MacrophyteRates& rates) {
  const Model& model = column.model;
  const int I = column.I;
  const Column growth = column.scratch();
  const Column biomass = column.scratch();
  const Column submerged = column.scratch();  // without the plants that stand above layer KT
  for (const int K : column.layers()) {
    growth(K) = biomass(K) = submerged(K) = 0;
    const double volume = model.geometry.layer_area(K, I) * model.grid.segment_length(I);
    if (volume <= 0) continue;
    for (const int J : beds_under(model, column.KT, K, I)) {
      // Dividing by the volume of the whole layer turns the grams of one plant column into its
      // share of the layer's concentration, so the shares can simply be added up.
      const double share = model.macrophytes.macrophyte_biomass(J, K, I, group.number) / volume;
      growth(K) += rates.growth_rate(J, K, I, group.number) * share;
      biomass(K) += share;
      // At KT = 5, a plant column with J = 4 counts in the biomass but not here, so its
      // particulate mortality stays out of the layer, while its growth, respiration and dissolved
      // mortality are included.
      if (J >= K) submerged(K) += share;
    }
  }
  const ConstColumn mortality_rate = column.of(rates.mortality_rate, group.number);
  const double particulate = group.macrophyte_mortality_particulate_fraction;
  // These columns lie in scratch storage and are replaced for the next segment, so they must be
  // read while this column is in hand.
  group.growth = growth;
  group.respiration = column.evaluate(column.of(rates.respiration_rate, group.number) * biomass);
  group.dissolved_mortality = column.evaluate((1.0 - particulate) * mortality_rate * biomass);
  group.particulate_mortality = column.evaluate(particulate * mortality_rate * submerged);
}

}  // namespace

void add_macrophyte_shade(WaterColumn& column, const Processes& processes, Column extinction,
                          MacrophyteRates& rates) {
  if (processes.macrophytes.empty()) return;
  const Model& model = column.model;
  const int I = column.I;
  const Range beds = plant_columns(model, column.KT, column.KT, I);
  const double width = beds.empty() ? 0.0 : model.geometry.geometry_width(beds.first, I);

  const Column light = column.scratch();  // by bed: at the top of the layer in hand [W/m2]
  // By bed, because each plant column dims its own light on the way down, whatever grows beside
  // it.
  light.fill(std::max(surface_light(column), 0.0));
  for (const int K : column.layers()) {
    double shade = 0;  // [1/m] times the width that it covers
    for (const int J : plant_columns(model, column.KT, K, I)) {
      const double by_plants = plant_extinction(column, processes, J, K);
      shade += by_plants * model.macrophytes.macrophyte_bed_width(J, I);

      // Starts as the light at the top, which stays the answer in the dark and in a layer too thin
      // for the formula.
      double& mean = rates.column_light(J, K) = light(J);
      const double optical_depth = (extinction(K) + by_plants) * model.surface.H2(K, I);
      if (light(J) == 0 || std::abs(optical_depth) < negligible_optical_depth) continue;
      light(J) *= exponential(-optical_depth);
      // The light lost divided by the optical depth: from 100 down to 50 W/m2 over 0.693 the mean
      // is 72 W/m2. `mean` still holds the value at the top here, and `light(J)` already the one
      // at the bottom.
      mean = (mean - light(J)) / optical_depth;
    }
    // Averages the shade over the width: 2 per metre across 10 m of 40 m adds 0.5. It is added
    // after the loop over the beds, since that loop needs the extinction without plants.
    if (width > 0) extinction(K) += shade / width;
  }
}

void compute_macrophyte_rates(WaterColumn& column, Processes& processes, MacrophyteRates& rates,
                              MacrophyteLimitations& limitations) {
  const Model& model = column.model;
  const int I = column.I;
  for (MacrophyteGroup& group : processes.macrophytes) {
    const int M = group.number;
    const TemperatureSuitability temperature{processes.responses(group.curve.rising),
                                             processes.responses(group.curve.falling)};
    const ConstColumn by_nutrients =
        nutrient_limitation(column, processes.factors, group, limitations);
    const auto fastest = group.macrophyte_max_growth_rate * temperature.activity();
    for (const int K : column.layers()) {
      for (const int J : plant_columns(model, column.KT, K, I)) {
        const double light = rates.column_light(J, K);
        // The test also avoids 0 / 0 when the saturation is 0 as well.
        const double by_light = light > 0 ? light / (group.macrophyte_light_saturation + light) : 0;
        limitations.light(J, K, I, M) = by_light;
        // The stricter of the two limits counts: light at its saturation value gives 0.5, so
        // nutrients at 0.8 do not matter and the plants grow at half their fastest rate.
        rates.growth_rate(J, K, I, M) = std::min(by_light, by_nutrients(K)) * fastest(K);
      }
    }
    // `oxygen_present` is 0 or 1, so respiration stops altogether in a cell without oxygen.
    column.store(column.of(rates.respiration_rate, M),
                 temperature.activity() * group.macrophyte_respiration_coefficient *
                     processes.factors.oxygen_present);
    column.store(column.of(rates.mortality_rate, M),
                 temperature.stress() * group.macrophyte_mortality_coefficient);
    // Comes last, because it reads the growth, respiration and mortality rates stored above.
    set_turnover(column, group, rates);
  }
}

}  // namespace pelmaridon
