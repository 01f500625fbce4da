/*
 * Grows the rooted plants of a segment, one group after another, from rates that were computed
 * earlier. A `Stand` is a set of views into the model, so its changes land there directly. It
 * first moves the biomass of all cells, using the concentrations from before the step, and then
 * derives new concentrations from the biomass. The levels shared by the groups are renewed after
 * each group.
 */
#include "kinetics/macrophyte_growth.hpp"

#include "model/plant_columns.hpp"

namespace pelmaridon {
namespace {

/// One group in one segment. Its arrays are indexed (J, K): by bed, then by water layer.
class Stand {
 public:
  Stand(Model& model, int KT, int I, const MacrophyteGroup& group, MacrophyteRates& rates)
      : model_(model),
        group_(group),
        KT_(KT),
        I_(I),
        biomass_(own(model.macrophytes.macrophyte_biomass)),
        concentration_(own(model.macrophytes.macrophyte_column_concentration)),
        production_(own(model.macrophytes.macrophyte_net_production)),
        level_(model.macrophytes.macrophyte_column_level.slice(I)),
        cell_concentration_(own(model.macrophytes.macrophyte_concentration)),
        growth_rate_(own(rates.growth_rate)),
        mortality_rate_(own(rates.mortality_rate)),
        respiration_rate_(own(rates.respiration_rate)) {}

  /// From the top down, so that a shoot climbs at most one layer in a step.
  void advance() {
    const Range layers = model_.grid.wet_layers(KT_, I_);
    for (const int K : layers) {
      for (const int J : plant_columns(model_, KT_, K, I_)) grow(J, K);
    }
    // Waits until growth is done in every layer, because a shoot adds biomass to the layer above,
    // which has already been passed.
    for (const int K : layers) derive_concentrations(K);
  }

 private:
  template <int rank>
  View<double, rank - 2> own(Array<double, rank>& field) const {
    // Fixes the last index to the group and the next to the segment: a (J, K, I, group) array
    // becomes (J, K), and a (K, I, group) array becomes (K).
    return field.slice(group_.number).slice(I_);
  }
  double volume(int J, int K) const { return plant_cell_volume(model_, KT_, J, K, I_); }

  bool shoots(int J, int K) const {
    const double threshold = group_.macrophyte_shoot_threshold;
    // With a threshold of 40, levels of 50 here and 30 above send the growth up; with 45 above it
    // stays. A layer above without volume takes none.
    return level_(J, K) > threshold && threshold > level_(J, K - 1) && volume(J, K - 1) > 0;
  }

  void grow(int J, int K) {
    const double DLT = model_.time.DLT;
    // A stand that has become too dense rests until the next update of the rates.
    if (concentration_(J, K) > group_.macrophyte_max_concentration) growth_rate_(J, K) = 0;
    production_(J, K) =
        (growth_rate_(J, K) - mortality_rate_(K) - respiration_rate_(K)) * concentration_(J, K);
    const double gain = production_(J, K) * DLT * volume(J, K);

    const bool submerged = K > KT_;
    if (submerged && gain > 0 && shoots(J, K)) {
      biomass_(J, K - 1) += gain;
      // The same grams are booked in the upper cell: 6 g in 60 s into 2 m3 add 0.05 g/m3/s. That
      // cell was visited before, so its own production is not overwritten afterwards.
      production_(J, K - 1) += gain / DLT / volume(J, K - 1);
      production_(J, K) = 0;
    } else if (submerged && biomass_(J, K) + gain < 0) {
      // The loss stops at what is there: with 3 g left in 2 m3 and a step of 60 s, production is
      // -0.025 g/m3/s.
      production_(J, K) = volume(J, K) > 0 ? -biomass_(J, K) / DLT / volume(J, K) : 0.0;
      biomass_(J, K) = 0;
    } else {
      biomass_(J, K) += gain;
    }
  }

  void derive_concentrations(int K) {
    double layer_biomass = 0;
    double layer_volume = 0;
    for (const int J : plant_columns(model_, KT_, K, I_)) {
      const double water = volume(J, K);
      concentration_(J, K) = water > 0 ? biomass_(J, K) / water : 0.0;
      layer_biomass += biomass_(J, K);
      layer_volume += water;
    }
    // Weighted by volume: 4 g in 2 m3 and 2 g in 4 m3 give 6 / 6 = 1 g/m3, not the 1.25 that
    // averaging the two concentrations would give.
    cell_concentration_(K) = layer_volume > 0 ? layer_biomass / layer_volume : 0.0;
  }

  const Model& model_;
  const MacrophyteGroup& group_;
  int KT_;
  int I_;
  Plane biomass_;              // [g]
  Plane concentration_;        // [g/m3]
  Plane production_;           // [g/m3/s]
  Plane level_;                // of all groups together [g/m3]
  Column cell_concentration_;  // [g/m3]
  Plane growth_rate_;          // [1/s]
  Column mortality_rate_;      // [1/s]
  Column respiration_rate_;    // [1/s]
};

}  // namespace

void macrophyte_kinetics(Model& model, const LoopCursors& at, int I, const Processes& processes,
                         MacrophyteRates& rates) {
  for (const MacrophyteGroup& group : processes.macrophytes) {
    Stand(model, at.KT, I, group, rates).advance();
    // The next group decides where to shoot by these levels, so it must see what this one has just
    // grown; the order of the groups therefore matters.
    update_plant_column_levels(model, at, I);
  }
}

}  // namespace pelmaridon
