/*
 * Builds the sources of dissolved silica, of the silica in shells and of iron from rates that
 * `processes` already holds. Silica passes between two of the routines: algae and epiphyton take
 * up the dissolved form, dead algae add to the shells, and dissolution turns shells back into
 * dissolved silica. Both routines form the dissolution from the same concentration, so neither has
 * to run first. Each routine records its terms for the outputs and then sets one source.
 */
#include "kinetics/routines.hpp"

namespace pelmaridon {
namespace {

/// Only the oxic share of a layer settles; the rest stays in suspension.
ConstColumn oxic_settling(WaterColumn& column, const Processes& processes, int constituent,
                          double velocity) {
  // The factor is part of the matter, so what arrives from above carries the upper layer's share
  // and what leaves carries this layer's own. With a factor of 1 above and 0 here, the layer gains
  // but loses nothing, and the matter gathers in it.
  return column.net_settling(column.concentration(constituent) * processes.factors.aerobic_factor,
                             velocity);
}

/// What the bed gives up where the water over it lacks oxygen.
auto anoxic_release(const Processes& processes, double sod_release_fraction) {
  return processes.factors.sod_decay * sod_release_fraction * processes.factors.anaerobic_factor();
}

// Dissolved silica gains this term and the shells lose it, so a change here moves both sides
// together.
auto shell_dissolution(const WaterColumn& column) {
  return column.concentration(column.model.layout.particulate_silica_index) *
         column.waterbody.kinetics.pbsi_dissolution_rate;
}

}  // namespace

void dissolved_silica_kinetics(WaterColumn& column, const Processes& processes) {
  const WaterbodyKineticParameters& kinetics = column.waterbody.kinetics;
  const int silica = column.model.layout.dissolved_silica_index;

  // Generic because algal and epiphyton groups differ in type. The uptake is positive here and in
  // the records; only the source subtracts it.
  const auto uptake = [](const auto& group) { return group.growth * group.si_ratio; };
  const ConstColumn algae = column.sum(processes.algae, uptake);
  const ConstColumn epiphyton = column.sum(processes.epiphyton, uptake);
  const auto dissolution = shell_dissolution(column);
  const auto sediment = processes.factors.sediment_decay.organic * kinetics.organic_si_ratio;
  const auto release = anoxic_release(processes, kinetics.dsi_sod_release_fraction);
  // The factor is multiplied into the concentration, because `net_settling` takes a single
  // velocity for the whole column.
  const ConstColumn settling =
      column.net_settling(column.concentration(silica) * processes.factors.sorbed_settling_velocity,
                          kinetics.dsi_settling_velocity);

  column.record(flux::dsi_algal_growth, algae);
  column.record(flux::dsi_epiphyton_growth, epiphyton);
  column.record(flux::dsi_pbsi_decay, dissolution);
  column.record(flux::dsi_sediment_decay, sediment);
  column.record(flux::dsi_sod_release, release);
  column.record(flux::dsi_net_settling, settling);
  column.set_source(silica, dissolution + sediment + release + settling - algae - epiphyton);
}

void biogenic_silica_kinetics(WaterColumn& column, const Processes& processes) {
  const int shells = column.model.layout.particulate_silica_index;
  const ConstColumn dead_algae = column.sum(
      processes.algae, [](const AlgalGroup& group) { return group.mortality * group.si_ratio; });
  const auto dissolution = shell_dissolution(column);
  const ConstColumn settling =
      oxic_settling(column, processes, shells, column.waterbody.kinetics.pbsi_settling_velocity);

  column.record(flux::pbsi_algal_mortality, dead_algae);
  column.record(flux::pbsi_decay, dissolution);
  column.record(flux::pbsi_net_settling, settling);
  column.set_source(shells, dead_algae - dissolution + settling);
}

void iron_kinetics(WaterColumn& column, const Processes& processes) {
  const WaterbodyKineticParameters& kinetics = column.waterbody.kinetics;
  const int iron = column.model.layout.iron_index;
  const ConstColumn settling =
      oxic_settling(column, processes, iron, kinetics.fe_settling_velocity);
  const auto release = anoxic_release(processes, kinetics.fe_sod_release_fraction);

  column.record(flux::fe_net_settling, settling);
  column.record(flux::fe_sediment_release, release);
  // Settling is already a gain less a loss, hence the plus sign; in the top layer it can only take
  // away.
  column.set_source(iron, release + settling);
}

}  // namespace pelmaridon
