#pragma once

// The books of water, heat and mass, kept for every waterbody that asks for them.

#include "model/model.hpp"

namespace pelmaridon {

/// Books the step just solved, before the clock advances: the volume balance, which warns of the
/// first large error of a run, and the sources and sinks of constituents and plants. The warning
/// also shows `SU`, the velocity at the start of the step. `source_rates` (lane, JB) are the
/// constituents' sources of each branch as the transport summed them [g/s]; without them, as after
/// a change of the grid, the sum is taken over the cells.
void check_balances(Model& model, const PerCell& SU,
                    const Array<double, 2>* source_rates = nullptr);

/// Brings up to date all that follows from the present state alone, and so is not worth computing
/// in every step: `ESBR`, `ETBR`, `ESR`, `ETR`, `CMBRS` and `MACMBRS`. Call it before reading them.
void update_balance_totals(Model& model);

}  // namespace pelmaridon
