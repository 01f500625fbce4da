#include "boundary/structures/rating_laws.hpp"

#include <cmath>

namespace pelmaridon {
namespace {

/// Above this ratio of the tailwater's head to the energy head, the tailwater holds the flow back.
constexpr double modular_limit = 0.67;

/// The nappe over a sill is about this share of the head; a gate opened wider does not touch it.
constexpr double nappe_share = 0.8;

double weir_flow(WeirLaw law, double head) {
  const double flow = law.coefficient * std::pow(std::abs(head), law.exponent);
  return head >= 0 ? flow : -flow;
}

double orifice_flow(const OrificeLaw& law, double head, double opening) {
  return weir_flow({law.coefficient, law.head_exponent}, head) *
         std::pow(opening, law.opening_exponent);
}

bool drowned(const HydraulicStructure& structure, const WeirConditions& water, double crest) {
  const double V = water.approach_velocity;
  const double tail_head = water.levels.downstream - crest;
  const double energy_head = V * V / (2.0 * gravity_acceleration) + water.levels.upstream - crest;
  return structure.downstream.in_model() && tail_head > 0 &&
         tail_head / energy_head > modular_limit;
}

/// The head over the crest on the side that spills; negative when only the tailwater reaches it.
double free_head(EndLevels levels, double crest) {
  const bool backward = levels.upstream < crest && levels.downstream >= crest;
  return backward ? crest - levels.downstream : levels.upstream - crest;
}

/// Without a submerged law, its opening exponent may hold the elevation of the orifice instead.
double free_orifice_head(const Gate& gate, EndLevels levels) {
  const OrificeLaw& spare = gate.submerged_orifice;
  const bool own_datum = spare.coefficient == 0 && spare.opening_exponent != 0 &&
                         gate.gate_control != GateControl::sill_elevation;
  return own_datum ? levels.upstream - spare.opening_exponent
                   : free_head(levels, gate.gate_sill_elevation);
}

}  // namespace

double spillway_flow(const Spillway& spillway, const WeirConditions& water) {
  const auto [upstream, downstream] = water.levels;
  const double crest = spillway.spillway_crest_elevation;
  if (upstream < crest && downstream < crest) return 0.0;
  if (spillway.submerged.coefficient != 0 && drowned(spillway, water, crest)) {
    return weir_flow(spillway.submerged, upstream - downstream);
  }
  return weir_flow(spillway.free, free_head(water.levels, crest));
}

double gate_flow(const Gate& gate, const WeirConditions& water) {
  const double opening = gate.gate_opening;
  if (gate.gate_control == GateControl::flow) return opening;

  const auto [upstream, downstream] = water.levels;
  const double sill = gate.gate_sill_elevation;
  if (opening <= 0 || (upstream <= sill && downstream <= sill)) return 0.0;

  const double fall = upstream - downstream;
  const bool submerged = gate.submerged_orifice.coefficient != 0 && drowned(gate, water, sill);
  if (gate.free_weir.coefficient != 0 && opening >= nappe_share * (upstream - sill)) {
    if (submerged) return weir_flow(gate.submerged_weir, fall);
    const bool both_above_sill = upstream >= sill && downstream > sill;
    return weir_flow(gate.free_weir, both_above_sill ? fall : free_head(water.levels, sill));
  }
  if (submerged) return orifice_flow(gate.submerged_orifice, fall, opening);
  return orifice_flow(gate.free_orifice, free_orifice_head(gate, water.levels), opening);
}

bool switch_pump(Pump& pump, double level, double JDAY) {
  if (JDAY >= pump.pump_end_day) return pump.pump_on = false;
  if (JDAY < pump.pump_start_day) return false;
  if (level <= pump.pump_off_elevation) return pump.pump_on = false;
  if (pump.pump_flow <= 0) return false;
  if (level >= pump.pump_on_elevation) pump.pump_on = true;
  return pump.pump_on;
}

}  // namespace pelmaridon
