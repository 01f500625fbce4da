#include "kinetics/sediments.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "kinetics/nutrient.hpp"

namespace pelmaridon {
namespace {

/// `target(K) = value(K)` for all of `layers`, where `value(K)` may read `target` in layer K and in
/// the one above. The vectors run upwards from the bottom, so that each reads the layer above it
/// before that is replaced; the top one, which overlaps the one under it, is computed first and
/// stored last.
template <class Value>
void store_upwards(Column target, Range layers, const Value& value) {
  constexpr int width = layer_vector;
  if (layers.size() < width) {
    for (int K = layers.last; K >= layers.first; --K) target(K) = value(K);
    return;
  }
  std::array<double, width> top;
  one_vector<width>(0, [&](int n) { top[n] = value(layers.first + n); });
  for (int first = layers.last - width + 1; first > layers.first; first -= width) {
    std::array<double, width> values;
    one_vector<width>(0, [&](int n) { values[n] = value(first + n); });
    one_vector<width>(0, [&](int n) { target(first + n) = values[n]; });
  }
  one_vector<width>(0, [&](int n) { target(layers.first + n) = top[n]; });
}

/// What feeds one compartment.
struct Deposits {
  ConstColumn algae;    // falling on the bed [g/m2/s]
  ConstColumn cbod;     // likewise
  ConstColumn lpom;     // in the water [g/m3]
  ConstColumn rpom;     // likewise
  double pom_velocity;  // at which those two feed it [m/s]
  ConstColumn on_bed;   // by what lives there [g/m3/s]

  auto pom() const { return (lpom + rpom) * pom_velocity; }
};

/// The sediments of one column, and what falls on them.
class Bed {
  /// What falls of all algal groups, and its phosphorus, nitrogen and carbon [g/m2/s].
  struct AlgalDeposits {
    ConstColumn biomass;
    ConstColumn phosphorus;
    ConstColumn nitrogen;
    ConstColumn carbon;
  };

  WaterColumn& column_;
  const Processes& processes_;
  const LastingRates& lasting_;
  const ConstituentLayout& layout_;
  const WaterbodyKineticParameters& kinetics_;
  ConstColumn sliding_rate_;
  AlgalDeposits algae_;

  ConstColumn epiphyton(const EpiphytonGroup& group) const {
    return column_.of(column_.model.epiphyton.epiphyton_concentration, group.number);
  }

  // What falls on the bed, times a ratio; a group that rises brings nothing [g/m2/s].
  auto sinking(const CbodGroup& group, int pool, double ratio) const {
    return std::max(group.cbod_settling_velocity, 0.0) * ratio * column_.concentration(pool);
  }

  /// The particles that dying epiphyton leaves, times a ratio [g/m3/s].
  auto dead(const EpiphytonGroup& group, double ratio) const {
    return group.pom_fraction * ratio *
           column_.of(lasting_.epiphyton.mortality_rate, group.number) * epiphyton(group);
  }

  /// The ratio may be 0 in a run whose CBOD does not sink.
  double organic_matter_per_cbod(const CbodGroup& group) const {
    return group.cbod_settling_velocity > 0 ? 1.0 / kinetics_.organic_oxygen_ratio : 0.0;
  }

  /// At which the sediment of each layer moves to the one below [1/s].
  ConstColumn sliding_rate() {
    const double rate = column_.waterbody.sediment.sediment_downslope_rate;
    if (rate == 0) return column_.zeros();
    const ConstColumn width = column_.of(column_.model.geometry.cell_width);
    const Formula width_below{[=](int K) { return width(K + 1); }};
    const Column sliding = column_.scratch();
    assign(sliding, {column_.KT, column_.KB - 1},
           rate * column_.bed_per_volume() * width_below / width);
    sliding(column_.KT - 1) = sliding(column_.KB) = 0;
    return sliding;
  }

  /// Sums what falls of the algal groups. Each sum takes the groups in their order, as
  /// `WaterColumn::sum` does: the first two together, then each further one. One loop down the
  /// column serves all four sums.
  AlgalDeposits sinking_algae() {
    const std::vector<AlgalGroup>& algae = processes_.algae;
    if (algae.empty()) return {column_.zeros(), column_.zeros(), column_.zeros(), column_.zeros()};
    const Column biomass = column_.scratch();
    const Column phosphorus = column_.scratch();
    const Column nitrogen = column_.scratch();
    const Column carbon = column_.scratch();
    struct Rates {
      double biomass;
      double phosphorus;
      double nitrogen;
      double carbon;
    };
    const auto rates_of = [](const AlgalGroup& group) {
      // A group that rises brings nothing.
      const double velocity = std::max(group.algal_settling_velocity, 0.0);
      return Rates{velocity * 1.0, velocity * group.p_ratio, velocity * group.n_ratio,
                   velocity * group.c_ratio};
    };
    const Rates first = rates_of(algae[0]);
    const ConstColumn first_algae = column_.concentration(algae[0].constituent);
    if (algae.size() == 1) {
      column_.each_layer([=](int K) {
        biomass(K) = first.biomass * first_algae(K);
        phosphorus(K) = first.phosphorus * first_algae(K);
        nitrogen(K) = first.nitrogen * first_algae(K);
        carbon(K) = first.carbon * first_algae(K);
      });
    } else {
      const Rates second = rates_of(algae[1]);
      const ConstColumn second_algae = column_.concentration(algae[1].constituent);
      column_.each_layer([=](int K) {
        biomass(K) = first.biomass * first_algae(K) + second.biomass * second_algae(K);
        phosphorus(K) = first.phosphorus * first_algae(K) + second.phosphorus * second_algae(K);
        nitrogen(K) = first.nitrogen * first_algae(K) + second.nitrogen * second_algae(K);
        carbon(K) = first.carbon * first_algae(K) + second.carbon * second_algae(K);
      });
    }
    for (std::size_t n = 2; n < algae.size(); ++n) {
      const Rates more = rates_of(algae[n]);
      const ConstColumn more_algae = column_.concentration(algae[n].constituent);
      column_.each_layer([=](int K) {
        biomass(K) = biomass(K) + more.biomass * more_algae(K);
        phosphorus(K) = phosphorus(K) + more.phosphorus * more_algae(K);
        nitrogen(K) = nitrogen(K) + more.nitrogen * more_algae(K);
        carbon(K) = carbon(K) + more.carbon * more_algae(K);
      });
    }
    return {biomass, phosphorus, nitrogen, carbon};
  }
  ConstColumn dead_epiphyton(double ProducerParameters::*ratio) {
    return column_.sum(processes_.epiphyton,
                       [&](const EpiphytonGroup& group) { return dead(group, group.*ratio); });
  }

 public:
  Bed(WaterColumn& column, const Processes& processes, const LastingRates& lasting)
      : column_(column),
        processes_(processes),
        lasting_(lasting),
        layout_(column.model.layout),
        kinetics_(column.waterbody.kinetics),
        sliding_rate_(sliding_rate()),
        algae_(sinking_algae()) {}

  Deposits organic_deposits() {
    const ConstColumn buried = column_.sum(processes_.epiphyton, [&](const EpiphytonGroup& group) {
      return group.epiphyton_rate_value5 / column_.of(column_.model.surface.H1) * epiphyton(group);
    });
    const ConstColumn cbod = column_.sum(processes_.cbod, [&](const CbodGroup& group) {
      return sinking(group, group.constituent, organic_matter_per_cbod(group));
    });
    return {algae_.biomass,
            cbod,
            column_.concentration(layout_.lpom_index),
            column_.concentration(layout_.rpom_index),
            kinetics_.pom_settling_velocity,
            buried};
  }

  Deposits nutrient_deposits(const Nutrient& nutrient) {
    const OrganicPools<int> pools = nutrient.pools(layout_);
    const ConstColumn cbod = column_.sum(processes_.cbod, [&](const CbodGroup& group) {
      return sinking(group, nutrient.cbod_pool(layout_, group.number), 1.0);
    });
    return {nutrient.of(algae_),
            cbod,
            column_.concentration(pools.lpom),
            column_.concentration(pools.rpom),
            kinetics_.pom_settling_velocity,
            dead_epiphyton(nutrient.producer_ratio)};
  }

  /// The bed also keeps a share of the nitrate that it takes up.
  Deposits nitrogen_deposits() {
    Deposits deposits = nutrient_deposits(nutrients::nitrogen);
    deposits.on_bed = column_.evaluate(
        deposits.on_bed +
        column_.concentration(layout_.nitrate_index) * kinetics_.no3_sediment_fraction *
            column_.of(lasting_.nitrate_uptake_velocity) * column_.bed_per_volume());
    return deposits;
  }

  Deposits carbon_deposits() {
    const ConstColumn cbod = column_.sum(processes_.cbod, [&](const CbodGroup& group) {
      return sinking(group, group.constituent, group.cbod_c_ratio);
    });
    return {algae_.carbon,
            cbod,
            column_.concentration(layout_.lpom_index),
            column_.concentration(layout_.rpom_index),
            kinetics_.pom_settling_velocity * kinetics_.organic_c_ratio,
            dead_epiphyton(&ProducerParameters::c_ratio)};
  }

  /// What each cell gains by sliding [g/m3/s]. What it receives is not rescaled to its own size,
  /// so this does not conserve mass.
  auto net_downslope(const PerCell& compartment) const {
    const auto leaving = sliding_rate_ * column_.of(compartment);
    return Formula{[=](int K) { return leaving(K - 1) - leaving(K); }};
  }

  /// Advances one compartment by a step. A layer gains what slides from the one above, at the mass
  /// of the step's start.
  void advance(PerCell& compartment, const Deposits& deposits, const PerCell& loss) {
    const Column mass = column_.of(compartment);
    const auto settled =
        (deposits.algae + deposits.cbod + deposits.pom()) * column_.bed_per_volume();
    const auto gain = settled + deposits.on_bed + net_downslope(compartment) - column_.of(loss);
    store_upwards(mass, column_.layers(), greater(mass + column_.model.time.DLT * gain, 0.0));
  }

  /// The stored sediment and this step's deposits each bring their own rate, weighted by mass.
  void update_sediment_decay_rate(const Deposits& organic, SedimentCompartment& sediment) {
    const auto cbod = [&](const CbodGroup& group) {
      return sinking(group, group.constituent,
                     group.cbod_oxygen_factor * organic_matter_per_cbod(group));
    };
    const auto cbod_decay = [&](const CbodGroup& group) {
      return cbod(group) * column_.of(lasting_.cbod_cell_decay_rate, group.number);
    };
    const ConstColumn bed = column_.bed_per_volume();
    const auto labile =
        (organic.algae + organic.lpom * organic.pom_velocity) * bed +
        column_.sum(processes_.epiphyton, [&](const auto& group) { return dead(group, 1.0); });
    const auto refractory = organic.rpom * organic.pom_velocity * bed;
    const auto fresh = labile + refractory + column_.sum(processes_.cbod, cbod) * bed;
    const auto fresh_decay = labile * kinetics_.lpom_decay_rate +
                             refractory * kinetics_.rpom_decay_rate +
                             column_.sum(processes_.cbod, cbod_decay) * bed;

    const double DLT = column_.model.time.DLT;
    const ConstColumn stored = column_.of(sediment.SED);
    const Column rate = column_.of(sediment.sediment_decay_rate);
    const auto mean = [](double decay, double mass) { return mass > 0 ? decay / mass : 0.0; };
    column_.store(rate, layerwise(mean, DLT * fresh_decay + stored * rate, DLT * fresh + stored));
  }
};

}  // namespace

void sediment_kinetics(WaterColumn& column, const Processes& processes, const LastingRates& lasting,
                       SedimentCompartment& sediment) {
  Bed bed(column, processes, lasting);
  const PerCompartment<PerCell>& loss = lasting.sediment_loss;

  const Deposits organic = bed.organic_deposits();
  column.record(flux::sediment_algal_settling, organic.algae * column.bed_per_volume());
  column.record(flux::sediment_lpom_settling, organic.pom() * column.bed_per_volume());
  column.record(flux::sediment_net_settling, bed.net_downslope(sediment.SED));

  bed.advance(sediment.SED, organic, loss.organic);
  bed.advance(sediment.SEDP, bed.nutrient_deposits(nutrients::phosphorus), loss.phosphorus);
  bed.advance(sediment.SEDN, bed.nitrogen_deposits(), loss.nitrogen);
  bed.advance(sediment.SEDC, bed.carbon_deposits(), loss.carbon);
  if (column.waterbody.sediment.dynamic_sediment_decay_on) {
    bed.update_sediment_decay_rate(organic, sediment);
  }
}

}  // namespace pelmaridon
