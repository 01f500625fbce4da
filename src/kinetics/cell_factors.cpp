/*
 * Turns the concentrations and temperature multipliers of one column into the factors and rates
 * that its kinetics draw on. The oxygen factors come first and scale the decay, nitrogen and
 * sorption terms after them. Some results go to scratch columns that the factors refer to, others
 * to planes of LastingRates, where code such as the epiphyton and derived-variable kinetics reads
 * them. A Column is a handle to its cells, so the copy that a lambda captures writes to the same
 * values.
 */
#include "kinetics/cell_factors.hpp"

#include "kinetics/nutrient.hpp"
#include "model/rates_in_use.hpp"

namespace pelmaridon {
namespace {

// Oxygen below this counts as absent, also when it is negative. A cell exactly at the threshold
// still counts as aerated.
constexpr double anoxia_threshold = 1.0e-10;  // [g/m3]

// Yields a smooth factor and a switch. The smooth one is a saturation curve: at a half-saturation
// of 0.5, oxygen of 1.5 gives 1.5 / 2.0 = 0.75. The switch is 0 or 1 and stops the decay that
// depends on it outright. It lies in `lasting` because the epiphyton rates read it from there.
void oxygen_factors(WaterColumn& column, KineticCellFactors& factors, LastingRates& lasting) {
  const ConstColumn oxygen = column.concentration(column.model.layout.dissolved_oxygen_index);
  const double half_saturation = column.model.groups.oxygen_half_saturation;
  const Column aerobic = column.scratch();
  const Column present = column.of(lasting.oxygen_present);
  column.each_layer([=](int K) {
    const double denominator = half_saturation + oxygen(K);
    // When half-saturation and oxygen are both 0, the quotient would be 0 / 0. Such a cell gets 0,
    // which counts as no aerobic activity.
    aerobic(K) = denominator != 0 ? oxygen(K) / denominator : 0.0;
    present(K) = oxygen(K) < anoxia_threshold ? 0.0 : 1.0;
  });
  factors.aerobic_factor = aerobic;
  factors.oxygen_present = present;
}

// Computes the oxygen demand of the bed and, if the waterbody simulates its sediment compartment,
// the decay and total loss of the four masses in it.
void sediment_decay(WaterColumn& column, Processes& processes, LastingRates& lasting) {
  KineticCellFactors& factors = processes.factors;
  const SedimentCompartment& sediment = column.model.sediment;
  const ConstColumn multiplier = processes.responses(processes.sediment_decay_limb);

  // SOD is one value per segment and unit of bed area; the bed area per volume spreads it over the
  // water of each cell. It applies with or without the sediment compartment, so it has to stay
  // above the early return.
  factors.sod_decay =
      column.evaluate(multiplier * sediment.SOD(column.I) * column.bed_per_volume());
  column.record(flux::sod_decay, factors.sod_decay);

  const ConstColumn none = column.zeros();
  // Zeros go in first so that the return below leaves readable columns behind. On that path the
  // planes in `lasting.sediment_loss` are not written.
  factors.sediment_decay = {{none, none}, none, none};
  if (!column.waterbody.sediment.sediment_on) return;

  // One rate serves all four compartments, which therefore differ in their decay by mass alone.
  // Without oxygen it is 0.
  const auto rate = column.of(sediment.sediment_decay_rate) * multiplier * factors.oxygen_present;
  const double burial_rate = column.waterbody.sediment.sediment_burial_rate;
  const auto decay_of = [&](const PerCell& compartment, PerCell& losses) -> ConstColumn {
    const ConstColumn mass = column.of(compartment);
    const Column decay = column.scratch();
    const Column loss = column.of(losses);
    column.each_layer([=](int K) {
      decay(K) = mass(K) * rate(K);
      // Burial removes mass that does not decay, so it enters the loss but not the returned decay,
      // and it goes on without oxygen. A mass of 100 at a decay rate of 0.001 and a burial rate of
      // 0.0002 decays by 0.1 and loses 0.12.
      loss(K) = decay(K) + mass(K) * burial_rate;
    });
    return decay;
  };
  factors.sediment_decay.organic = decay_of(sediment.SED, lasting.sediment_loss.organic);
  factors.sediment_decay.phosphorus = decay_of(sediment.SEDP, lasting.sediment_loss.phosphorus);
  factors.sediment_decay.nitrogen = decay_of(sediment.SEDN, lasting.sediment_loss.nitrogen);
  factors.sediment_decay.carbon = decay_of(sediment.SEDC, lasting.sediment_loss.carbon);
  column.record(flux::sediment_decay, factors.sediment_decay.organic);
}

// Nitrification is scaled by the aerobic factor and denitrification by the anaerobic one, so both
// read what oxygen_factors has set.
void nitrogen_conversions(WaterColumn& column, Processes& processes, LastingRates& lasting) {
  KineticCellFactors& factors = processes.factors;
  const WaterbodyKineticParameters& kinetics = column.waterbody.kinetics;
  const ConstColumn nitrifying = processes.responses(processes.nitrification_limb);
  const ConstColumn denitrifying = processes.responses(processes.denitrification_limb);
  const ConstColumn ammonium = column.concentration(column.model.layout.ammonium_index);
  const ConstColumn nitrate = column.concentration(column.model.layout.nitrate_index);

  factors.nitrification =
      column.evaluate(nitrifying * kinetics.nitrification_rate * ammonium * factors.aerobic_factor);
  factors.denitrification = column.evaluate(denitrifying * kinetics.denitrification_rate * nitrate *
                                            factors.anaerobic_factor());
  // A velocity from temperature and the uptake coefficient alone. Unlike the two rates above it
  // contains neither the nitrate nor an oxygen factor.
  factors.nitrate_uptake_velocity = column.store(column.of(lasting.nitrate_uptake_velocity),
                                                 denitrifying * kinetics.no3_sediment_uptake_rate);
  column.record(flux::nh4_nitrification, factors.nitrification);
  column.record(flux::no3_denitrification, factors.denitrification);
}

// Each result is a rate times the concentration of the pool that loses the mass. Decay and the
// conversion from labile to refractory matter share one activity, so both stop in a cell without
// oxygen.
void organic_decay(WaterColumn& column, Processes& processes) {
  KineticCellFactors& factors = processes.factors;
  const WaterbodyKineticParameters& kinetics = column.waterbody.kinetics;
  const ConstituentLayout& layout = column.model.layout;
  const ConstColumn multiplier = processes.responses(processes.organic_decay_limb);
  const ConstColumn present = factors.oxygen_present;
  const ConstColumn ldom = column.concentration(layout.ldom_index);
  const ConstColumn rdom = column.concentration(layout.rdom_index);
  const ConstColumn lpom = column.concentration(layout.lpom_index);
  const ConstColumn rpom = column.concentration(layout.rpom_index);

  // Six first-order rates of the same activity, in one loop down the column.
  const OrganicPools<Column> decay{column.scratch(), column.scratch(), column.scratch(),
                                   column.scratch()};
  const Column ldom_to_rdom = column.scratch();
  const Column lpom_to_rpom = column.scratch();
  // The parameters are captured by reference because capturing a reference by value would copy the
  // whole struct.
  column.each_layer([=, &kinetics](int K) {
    const double activity = multiplier(K) * present(K);
    decay.ldom(K) = kinetics.ldom_decay_rate * activity * ldom(K);
    decay.rdom(K) = kinetics.rdom_decay_rate * activity * rdom(K);
    decay.lpom(K) = kinetics.lpom_decay_rate * activity * lpom(K);
    decay.rpom(K) = kinetics.rpom_decay_rate * activity * rpom(K);
    ldom_to_rdom(K) = kinetics.ldom_to_rdom_rate * activity * ldom(K);
    lpom_to_rpom(K) = kinetics.lpom_to_rpom_rate * activity * lpom(K);
  });
  column.record(flux::ldom_decay, decay.ldom);
  column.record(flux::rdom_decay, decay.rdom);
  column.record(flux::lpom_decay, decay.lpom);
  column.record(flux::rpom_decay, decay.rpom);
  column.record(flux::ldom_to_rdom_decay, ldom_to_rdom);
  column.record(flux::lpom_to_rpom_decay, lpom_to_rpom);
  factors.decay = {decay.ldom, decay.rdom, decay.lpom, decay.rpom};
  factors.ldom_to_rdom = ldom_to_rdom;
  factors.lpom_to_rpom = lpom_to_rpom;
}

void cbod_decay_rates(WaterColumn& column, Processes& processes, LastingRates& lasting) {
  for (CbodGroup& group : processes.cbod) {
    const Column rate = column.of(lasting.cbod_cell_decay_rate, group.number);
    // Assigned before the skip, so that a group whose decay is not in use still refers to its
    // plane, with the values that the plane already holds. The store below reaches the group
    // through this handle.
    group.decay_rate = rate;
    if (!uses_cbod_decay(column.model, group)) continue;
    // This is a rate constant without the concentration of the group, unlike the products in
    // organic_decay.
    column.store(rate, group.cbod_decay_rate *
                           column.temperature_correction(group.cbod_temperature_coefficient) *
                           processes.factors.oxygen_present);
  }
}

/// Phosphate is shared between the water, the solids and the iron, and sinks with the last two.
void phosphate_sorption(WaterColumn& column, Processes& processes, LastingRates& lasting) {
  KineticCellFactors& factors = processes.factors;
  const Model& model = column.model;
  const WaterbodyKineticParameters& kinetics = column.waterbody.kinetics;
  const double partition = kinetics.po4_partition_coefficient;
  const ConstColumn solids = column.of(model.constituents.derived_constituents, derived::TISS);
  const ConstColumn iron = column.concentration(model.layout.iron_index);
  const ConstColumn aerobic = factors.aerobic_factor;

  // The settling velocity of each solids group weighted by its concentration. Iron is added
  // further down, with its own velocity.
  const ConstColumn sinking_solids = column.sum(processes.solids, [&](const auto& group) {
    return group.solids_settling_velocity * column.concentration(group.constituent);
  });
  // At a partition coefficient of 0.1, solids of 5, iron of 5 and an aerobic factor of 1, this is
  // 0.1 / (1 + 0.5 + 0.5) = 0.05. The dissolved fraction is then 1 - 0.05 * 10 = 0.5.
  const ConstColumn sorbed_share =  // per concentration of sorbent [m3/g]
      column.evaluate(partition / (1.0 + partition * solids + aerobic * partition * iron));

  // Without oxygen the iron leaves the denominator only, and the shares can add up to more than 1.
  factors.dissolved_phosphate_fraction =
      column.store(column.of(lasting.dissolved_phosphate_fraction),
                   greater(1.0 - sorbed_share * (solids + iron), 0.0));
  // The velocity of phosphate as a whole: that of each sorbent, weighted by the share of the
  // phosphate bound to it. With the share of 0.05 above, solids sinking at 2 and iron at 1, it is
  // (5 * 2 + 5 * 1) * 0.05 = 0.75.
  const ConstColumn velocity = factors.sorbed_settling_velocity = column.evaluate(
      (sinking_solids + kinetics.fe_settling_velocity * iron) * sorbed_share * aerobic);

  // The top layer has no layer above it to receive from, and the test also keeps K - 1 from
  // leaving the column there.
  const Formula from_above{[=, KT = column.KT](int K) { return K > KT ? velocity(K - 1) : 0.0; }};
  column.record(flux::tiss_settling_in, from_above * column.area_per_volume());
  column.record(flux::tiss_settling_out, velocity * column.area_per_volume());
}

/// A pool whose nutrient is not simulated, or that is empty, has the waterbody's fixed ratio.
OrganicPools<ConstColumn> nutrient_content(WaterColumn& column, const Nutrient& nutrient,
                                           LastingRates& lasting) {
  const ConstituentLayout& layout = column.model.layout;
  const ConstituentState& constituents = column.model.constituents;
  // `organic_ratio` points to a member, so the same function serves phosphorus and nitrogen.
  const double fixed = column.waterbody.kinetics.*nutrient.organic_ratio;
  const OrganicPools<int> pools = nutrient.pools(layout);
  // Activity is looked up pool by pool, so one element can mix simulated pools with pools at the
  // fixed ratio.
  const OrganicPools<bool> active{
      constituents.is_active(pools.ldom), constituents.is_active(pools.rdom),
      constituents.is_active(pools.lpom), constituents.is_active(pools.rpom)};
  const OrganicPools<ConstColumn> part{
      column.concentration(pools.ldom), column.concentration(pools.rdom),
      column.concentration(pools.lpom), column.concentration(pools.rpom)};
  const OrganicPools<ConstColumn> whole{
      column.concentration(layout.ldom_index), column.concentration(layout.rdom_index),
      column.concentration(layout.lpom_index), column.concentration(layout.rpom_index)};
  OrganicPools<PerCell>& planes = nutrient.of(lasting.content);
  const OrganicPools<Column> content{column.of(planes.ldom), column.of(planes.rdom),
                                     column.of(planes.lpom), column.of(planes.rpom)};
  // The four pools in one loop down the column.
  const auto ratio = [fixed](bool simulated, double nutrient_mass, double pool_mass) {
    // A pool of 2 that holds 0.01 of phosphorus has a ratio of 0.005. For an empty pool the
    // quotient would be infinite or undefined, which the concentration test keeps out of the
    // result.
    return choose(simulated && pool_mass > vanishing_concentration, nutrient_mass / pool_mass,
                  fixed);
  };
  column.each_layer([=](int K) {
    content.ldom(K) = ratio(active.ldom, part.ldom(K), whole.ldom(K));
    content.rdom(K) = ratio(active.rdom, part.rdom(K), whole.rdom(K));
    content.lpom(K) = ratio(active.lpom, part.lpom(K), whole.lpom(K));
    content.rpom(K) = ratio(active.rpom, part.rpom(K), whole.rpom(K));
  });
  return {content.ldom, content.rdom, content.lpom, content.rpom};
}

}  // namespace

// oxygen_factors has to stay first, because the steps after it multiply by `oxygen_present` or
// `aerobic_factor`. The sorption also reads the derived `TISS`, which must be filled before this
// call.
void compute_cell_factors(WaterColumn& column, Processes& processes, LastingRates& lasting) {
  oxygen_factors(column, processes.factors, lasting);
  sediment_decay(column, processes, lasting);
  nitrogen_conversions(column, processes, lasting);
  organic_decay(column, processes);
  cbod_decay_rates(column, processes, lasting);
  phosphate_sorption(column, processes, lasting);
  processes.factors.content = {nutrient_content(column, nutrients::phosphorus, lasting),
                               nutrient_content(column, nutrients::nitrogen, lasting)};
}

}  // namespace pelmaridon
