#pragma once

// The kinetic routines of the water column. Each one combines the rates that were just computed for
// a column into the source of its constituents, and records the terms that an output reads. None
// reads another's result, so their order is free. A family's routine serves all its groups.

#include "kinetics/processes.hpp"

namespace pelmaridon {

/// Decay of zero and first order, and sinking or rising.
void generic_constituent_kinetics(WaterColumn& column, const Processes& processes);
/// Settling, resuspension by wind waves, and coagulation from each group into the next.
void suspended_solids_kinetics(WaterColumn& column, const Processes& processes);

/// Uptake by plants, release by respiration and decay, and settling on solids.
void phosphate_kinetics(WaterColumn& column, const Processes& processes);
/// Uptake by plants, release by respiration and decay, and nitrification.
void ammonium_kinetics(WaterColumn& column, const Processes& processes);
/// Nitrification, denitrification, and uptake by algae and by the bed.
void nitrate_kinetics(WaterColumn& column, const Processes& processes);

/// Uptake by algae, dissolution of their shells, and release from the bed.
void dissolved_silica_kinetics(WaterColumn& column, const Processes& processes);
/// The shells of dead algae, which dissolve and settle.
void biogenic_silica_kinetics(WaterColumn& column, const Processes& processes);
/// Settles where there is oxygen, and leaves the bed where there is none.
void iron_kinetics(WaterColumn& column, const Processes& processes);

/// The four pools of dead organic matter.
void organic_matter_kinetics(WaterColumn& column, const Processes& processes);
/// The phosphorus in those pools.
void organic_phosphorus_kinetics(WaterColumn& column, const Processes& processes);
/// The nitrogen in those pools.
void organic_nitrogen_kinetics(WaterColumn& column, const Processes& processes);
/// Decay and settling of the CBOD groups, with their phosphorus and nitrogen.
void cbod_kinetics(WaterColumn& column, const Processes& processes);

/// Growth, losses, sinking or rising, and grazing.
void algae_kinetics(WaterColumn& column, const Processes& processes);
/// Assimilation, losses and predation.
void zooplankton_kinetics(WaterColumn& column, const Processes& processes);

/// Photosynthesis, every demand, and the exchange with the air at `reaeration_coefficient`.
void dissolved_oxygen_kinetics(WaterColumn& column, const Processes& processes);
/// The mirror of oxygen. The exchange with the air uses the `CO2` of the update before.
void inorganic_carbon_kinetics(WaterColumn& column, const Processes& processes);

}  // namespace pelmaridon
