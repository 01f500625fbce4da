#pragma once

#include "kinetics/processes.hpp"

namespace pelmaridon {

/// The rates of floating or attached algae, per biomass: (K, I, group) [1/s].
struct ProducerRates {
  GridShape shape;
  int groups = 0;

  PerCellAndGroup growth_rate{shape.layers, shape.segments, groups};
  PerCellAndGroup respiration_rate{shape.layers, shape.segments, groups};
  PerCellAndGroup excretion_rate{shape.layers, shape.segments, groups};
  PerCellAndGroup mortality_rate{shape.layers, shape.segments, groups};
};

struct EpiphytonRates : ProducerRates {
  PerCellAndGroup rising_multiplier{shape.layers, shape.segments, groups};   ///< [-]
  PerCellAndGroup falling_multiplier{shape.layers, shape.segments, groups};  ///< [-]
};

/// The rates of rooted plants, per biomass [1/s].
struct MacrophyteRates {
  GridShape shape;
  int groups = 0;

  Array<double, 4> growth_rate{shape.layers, shape.layers, shape.segments, groups};  ///< (J, K, ..)
  PerCellAndGroup respiration_rate{shape.layers, shape.segments, groups};
  PerCellAndGroup mortality_rate{shape.layers, shape.segments, groups};

  /// (J, K): the mean light in each plant column of the segment in hand [W/m2].
  Array<double, 2> column_light{shape.layers, shape.layers};
};

/// The results of a kinetic update that are read before the next one: by the sediments and the
/// attached plants, which move on in every step, and by the derived variables.
struct LastingRates {
  LastingRates() = default;
  explicit LastingRates(const Model& model);

  PerCell oxygen_present;                      ///< 0 or 1
  PerCell dissolved_phosphate_fraction;        ///< [-]
  PerCell nitrate_uptake_velocity;             ///< into the bed [m/s]
  PerCellAndGroup cbod_cell_decay_rate;        ///< [1/s]
  PerCompartment<PerCell> sediment_loss;       ///< by decay and burial [g/m3/s]
  PerNutrient<OrganicPools<PerCell>> content;  ///< per mass of each pool [g/g]

  ProducerRates algae;
  EpiphytonRates epiphyton;
  MacrophyteRates macrophytes;
};

/// Calls `visit`(arrays...) until it has seen all that last, in the order of the restart file.
void for_lasting_arrays(auto& rates, auto& visit) {
  visit(rates.oxygen_present, rates.dissolved_phosphate_fraction, rates.nitrate_uptake_velocity,
        rates.cbod_cell_decay_rate);
  auto& loss = rates.sediment_loss;
  visit(loss.organic, loss.phosphorus, loss.nitrogen, loss.carbon);
  for (auto* pools : {&rates.content.phosphorus, &rates.content.nitrogen}) {
    visit(pools->ldom, pools->rdom, pools->lpom, pools->rpom);
  }
  const auto of_producers = [&visit](auto& kind) {
    visit(kind.growth_rate, kind.respiration_rate, kind.excretion_rate, kind.mortality_rate);
  };
  of_producers(rates.algae);
  of_producers(rates.epiphyton);
  visit(rates.epiphyton.rising_multiplier, rates.epiphyton.falling_multiplier);
  visit(rates.macrophytes.growth_rate, rates.macrophytes.respiration_rate,
        rates.macrophytes.mortality_rate);
}

}  // namespace pelmaridon
