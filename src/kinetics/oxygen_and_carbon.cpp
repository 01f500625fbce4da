/*
 * Balances dissolved oxygen and inorganic carbon in a water column. Photosynthesis, respiration
 * and decay act in the layers where they occur and enter the two balances with opposite signs,
 * while exchange with the air reaches the surface cell `KT` alone, through `surface_exchange`. The
 * turnover of the groups, the decay factors and the derived carbon dioxide are only read here, so
 * they must be up to date before either kinetics routine runs.
 */
#include <cmath>

#include "kinetics/routines.hpp"
#include "model/oxygen_saturation.hpp"

namespace pelmaridon {
namespace {

constexpr double co2_transfer_ratio = 0.923;  // of its transfer velocity to that of oxygen

/// Carbon dioxide, as carbon, in equilibrium with the air [g/m3].
double co2_saturation(double T, double pressure_factor) {
  // Cold water holds more: at a pressure factor of 1 this gives 0.286 at 0 degrees and about 0.153
  // at 20, where the exponential is about 0.534.
  return 0.286 * std::exp(-0.0314 * T) * pressure_factor;
}

/// What the surface cell gains when it lacks `deficit` [g/m3] of a gas that moves like oxygen.
ConstColumn surface_exchange(WaterColumn& column, double deficit) {
  const Model& model = column.model;
  // Ice closes the surface, so neither oxygen nor carbon dioxide passes.
  if (model.heat.segment_ice_cover(column.I)) return column.zeros();
  const Column exchange = column.scratch();
  // Only the surface cell is assigned next, so the other layers must be zero before the column is
  // added to a balance.
  column.store(exchange, 0.0);
  // The sign follows the deficit: a cell above saturation has a negative one and loses gas to the
  // air. The area per volume turns the flux through the surface into a change of concentration.
  exchange(column.KT) = deficit * model.constituents.reaeration_coefficient(column.I) *
                        column.area_per_volume()(column.KT);
  return exchange;
}

ConstColumn reaeration(WaterColumn& column) {
  const Model& model = column.model;
  const int KT = column.KT;
  const double saturation =
      oxygen_saturation(model.heat.T1(KT, column.I),
                        column.concentration(ConstituentLayout::dissolved_solids_index)(KT),
                        model.grid.altitude_pressure_factor(column.I),
                        column.waterbody.equation_of_state.salinity_density());
  return surface_exchange(
      column, saturation - column.concentration(model.layout.dissolved_oxygen_index)(KT));
}

ConstColumn co2_exchange(WaterColumn& column) {
  const Model& model = column.model;
  const double saturation = co2_saturation(model.heat.T2(column.KT, column.I),
                                           model.grid.altitude_pressure_factor(column.I));
  // The balance is kept for total inorganic carbon, but only its CO2 part trades with the air, so
  // the derived value is compared with saturation.
  const double co2 = model.constituents.derived_constituents(column.KT, column.I, derived::CO2);
  // The ratio scales the deficit so that the reaeration coefficient of oxygen can be used: a
  // deficit of 0.1 counts as 0.0923.
  return surface_exchange(column, co2_transfer_ratio * (saturation - co2));
}

/// Photosynthesis less respiration of a family of algae.
ConstColumn net_oxygen(WaterColumn& column, const auto& groups, int production_slot,
                       int respiration_slot) {
  const auto production = [](const auto& group) {
    return group.growth * group.growth_oxygen_ratio;
  };
  const auto respiration = [](const auto& group) {
    return group.respiration * group.respiration_oxygen_ratio;
  };
  // The gross fluxes are summed only for the records; the returned net does not depend on them.
  if (column.records(production_slot)) {
    column.record(production_slot, column.sum(groups, production));
  }
  if (column.records(respiration_slot)) {
    column.record(respiration_slot, column.sum(groups, respiration));
  }
  return column.sum(groups,
                    [&](const auto& group) { return production(group) - respiration(group); });
}

/// By the decay of dead matter in the water and on the bed, and by nitrification.
ConstColumn oxygen_demand(WaterColumn& column, const Processes& processes) {
  const KineticCellFactors& factors = processes.factors;
  const WaterbodyKineticParameters& kinetics = column.waterbody.kinetics;
  const auto pom = (factors.decay.lpom + factors.decay.rpom) * kinetics.organic_oxygen_ratio;
  const auto dom = (factors.decay.ldom + factors.decay.rdom) * kinetics.organic_oxygen_ratio;
  const ConstColumn cbod = column.sum(processes.cbod, [&](const CbodGroup& group) {
    return group.cbod_oxygen_factor * group.decay_rate * column.concentration(group.constituent);
  });
  const auto nitrification = factors.nitrification * kinetics.nitrification_oxygen_ratio;
  const auto sediment = factors.sediment_decay.organic * kinetics.organic_oxygen_ratio;
  // Without oxygen the bed cannot consume any, so `oxygen_present` scales this demand. The
  // matching carbon release in `inorganic_carbon_kinetics` has the same factor, which keeps the
  // two in step.
  const auto sod = factors.sod_decay * factors.oxygen_present;

  column.record(flux::do_pom_decay, pom);
  column.record(flux::do_dom_decay, dom);
  column.record(flux::do_cbod_uptake, cbod);
  // This sum includes CBOD, which the organic matter fluxes of phosphate and ammonium leave out.
  column.record(flux::do_om_decay, pom + dom + cbod);
  column.record(flux::do_nitrification, nitrification);
  column.record(flux::do_sediment_uptake, sediment);
  column.record(flux::do_sod_uptake, sod);
  return column.evaluate(pom + dom + cbod + nitrification + sod + sediment);
}

}  // namespace

void dissolved_oxygen_kinetics(WaterColumn& column, const Processes& processes) {
  const ConstColumn algae =
      net_oxygen(column, processes.algae, flux::do_algal_production, flux::do_algal_respiration);
  const ConstColumn epiphyton = net_oxygen(
      column, processes.epiphyton, flux::do_epiphyton_production, flux::do_epiphyton_respiration);
  const ConstColumn macrophytes = column.sum(processes.macrophytes, [](const auto& group) {
    return group.growth * group.macrophyte_production_oxygen_ratio -
           group.respiration * group.macrophyte_respiration_oxygen_ratio;
  });
  const ConstColumn zooplankton = column.sum(processes.zooplankton, [](const auto& group) {
    return group.respiration * group.zooplankton_oxygen_ratio;
  });
  const ConstColumn demand = oxygen_demand(column, processes);
  const ConstColumn air = reaeration(column);

  column.record(flux::do_reaeration, air);
  // Zooplankton and demand are positive losses and are subtracted. The producer terms are already
  // net and turn negative when respiration outweighs growth.
  column.set_source(column.model.layout.dissolved_oxygen_index,
                    algae + epiphyton + macrophytes - zooplankton - demand + air);
}

void inorganic_carbon_kinetics(WaterColumn& column, const Processes& processes) {
  const KineticCellFactors& factors = processes.factors;
  const WaterbodyKineticParameters& kinetics = column.waterbody.kinetics;

  const auto net_release = [](const auto& group) {
    // The sign is the reverse of that in `net_oxygen`, since growth takes up carbon. Growth 0.5
    // and respiration 0.1 at a `c_ratio` of 0.45 give -0.18.
    return (group.respiration - group.growth) * group.c_ratio;
  };
  const ConstColumn algae = column.sum(processes.algae, net_release);
  const ConstColumn epiphyton = column.sum(processes.epiphyton, net_release);
  const ConstColumn macrophytes = column.sum(processes.macrophytes, [](const auto& group) {
    return (group.respiration - group.growth) * group.macrophyte_carbon_fraction;
  });
  const ConstColumn zooplankton = column.sum(processes.zooplankton, [](const auto& group) {
    return group.respiration * group.zooplankton_carbon_fraction;
  });
  const ConstColumn cbod = column.sum(processes.cbod, [&](const CbodGroup& group) {
    return group.decay_rate * column.concentration(group.constituent) * group.cbod_c_ratio;
  });
  const OrganicPools<ConstColumn>& decay = factors.decay;
  const ConstColumn dead_matter = column.evaluate(
      (decay.lpom + decay.rpom + decay.ldom + decay.rdom) * kinetics.organic_c_ratio + cbod +
      factors.sediment_decay.carbon +
      factors.sod_decay * kinetics.tic_sod_release_fraction * factors.oxygen_present);
  const ConstColumn air = co2_exchange(column);

  // The algal and epiphyton columns hold net release, so they are negative while growth exceeds
  // respiration.
  column.record(flux::tic_algal_uptake, algae);
  column.record(flux::tic_epiphyton_uptake, epiphyton);
  column.record(flux::co2_gas_exchange, air);
  column.set_source(column.model.layout.tic_index,
                    algae + epiphyton + macrophytes + zooplankton + dead_matter + air);
}

}  // namespace pelmaridon
