#pragma once

// The flows of spillways, gates and pumps as functions of the water levels. Flows are in m3/s,
// positive from the upstream to the downstream end.

#include "boundary/structures/end_levels.hpp"

namespace pelmaridon {

/// The water about a spillway or a gate.
struct WeirConditions {
  EndLevels levels;
  double approach_velocity = 0;  ///< at the surface [m/s]
};

/// By the free or the submerged weir law.
double spillway_flow(const Spillway& spillway, const WeirConditions& water);

/// As prescribed; or by a weir law while the gate is clear of the water and an orifice law
/// otherwise, each free or submerged.
double gate_flow(const Gate& gate, const WeirConditions& water);

/// Updates `pump_on`, which keeps its state between the two switching levels, and tells whether
/// the pump runs on this day.
bool switch_pump(Pump& pump, double level, double JDAY);

}  // namespace pelmaridon
