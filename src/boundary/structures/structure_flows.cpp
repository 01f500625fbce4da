/*
 * Finds what spillways, pumps, pipes and gates carry, and hands it to the rest of the model as
 * outlets, withdrawals and tributaries. Once, `add_outlet_slots` gives the in-line structures
 * their places among the outlets; then `compute_structure_flows` finds the flows for the current
 * time and step. Both take the kinds in the same order, and the numbers within a kind as the list
 * gives them. `set_flow` has to come before `couple_structure`, which carries the flow stored in
 * the structure.
 */
#include "boundary/structures/structure_flows.hpp"

#include <cmath>
#include <string>
#include <string_view>

#include "boundary/structures/end_levels.hpp"
#include "boundary/structures/pipe_flow.hpp"
#include "boundary/structures/rating_laws.hpp"
#include "boundary/structures/structure_coupling.hpp"
#include "support/record.hpp"

namespace pelmaridon {
namespace {

// The tailwater of a structure that leads out of the model [m].
constexpr double open_gate_tailwater = -100.0;
constexpr double open_tailwater = -1.0;

/// A structure by its kind and number, for messages.
struct Name {
  std::string_view kind;
  int number = 0;

  std::string text() const { return std::string(kind) + " " + std::to_string(number); }
};

// A lateral structure takes no slot. The head boundary is tested before the segment, so a
// structure at such a branch gets one warning at most and leaves without a slot.
void add_outlet_slot(Model& model, HydraulicStructure& structure, Name name) {
  if (structure.lateral) return;
  Branch& branch = model.branches(structure.upstream.branch);
  const auto warn = [&](const std::string& consequence) {
    model.warnings.write_in_full(structure.place.describe() + ": " + name.text() +
                                 " is placed DOWN, but " + consequence);
  };

  // The flow through a head boundary follows from the levels; an outlet cannot add to it.
  if (branch.downstream.head_boundary) {
    warn("its branch ends in a head boundary; it draws as a lateral structure");
    structure.lateral = true;
    return;
  }
  // This only warns: the slot is still added, at the end of the branch.
  if (structure.upstream.segment != branch.branch_downstream_segment) {
    warn("not in the last segment of its branch; it draws from segment " +
         std::to_string(branch.branch_downstream_segment));
  }
  branch.outlets.push_back({.structure_point_sink = true, .release = make_release(model.layout)});
  // Rises with each slot, whichever branch it is in, so it grows by at least as much as any one
  // branch gains.
  ++model.dimensions.structure_slots_per_branch;
}

template <class Structure>
void add_outlet_slots(Model& model, List<Structure>& structures, std::string_view kind) {
  for (const int n : structures.numbers()) add_outlet_slot(model, structures(n), {kind, n});
}

[[noreturn]] void fail(const Model& model, const HydraulicStructure& structure, Name name,
                       std::string_view reason) {
  throw NumericalError(structure.place.describe() + ": " + name.text() + " " + std::string(reason) +
                       " on day " + Record().fixed(model.time.JDAY, 0, 3).str());
}

/// No water comes back from outside the model.
void set_flow(const Model& model, HydraulicStructure& structure, Name name, double flow) {
  // Tested first because NaN < 0 is false: the next line would store a NaN as the flow and pass it
  // on to the coupling.
  if (!std::isfinite(flow)) fail(model, structure, name, "has a flow that is not finite");
  // With -3 m3/s, a structure that leads out of the model gets 0, while one between two places in
  // the model keeps -3 and runs backwards.
  structure.flow = flow < 0 && !structure.downstream.in_model() ? 0.0 : flow;
}

/// The levels at the two ends, and the speed of the surface water that approaches.
WeirConditions weir_conditions(const Model& model, const HydraulicStructure& structure,
                               double tailwater_outside) {
  const StructureEnd& upstream = structure.upstream;
  const int KT = model.waterbodies(upstream.waterbody).waterbody_surface_layer;
  return {
      .levels = end_levels(model, structure, tailwater_outside),
      .approach_velocity =
          model.hydro.U(KT, model.branches(upstream.branch).wet_segment(upstream.segment)),
  };
}

void pass_spillways(Model& model, Stream& parcel) {
  for (const int n : model.structures.spillways.numbers()) {
    Spillway& spillway = model.structures.spillways(n);
    set_flow(model, spillway, {"spillway", n},
             spillway_flow(spillway, weir_conditions(model, spillway, open_tailwater)));
    couple_structure(model, spillway, parcel,
                     {.intake_elevation = spillway.spillway_crest_elevation,
                      .reverse_intake_elevation = spillway.spillway_crest_elevation,
                      .gas = spillway.gas,
                      .gas_segment = spillway.downstream.segment});
  }
}

void pass_pumps(Model& model, Stream& parcel) {
  for (const int n : model.structures.pumps.numbers()) {
    Pump& pump = model.structures.pumps(n);
    const bool runs = switch_pump(pump, pump_control_level(model, pump), model.time.JDAY);
    // A pump that is off is still coupled, with no flow and marked idle, so that its outlet slot
    // is not skipped.
    set_flow(model, pump, {"pump", n}, runs ? pump.pump_flow : 0.0);
    couple_structure(
        model, pump, parcel,
        {.intake_elevation = pump.pump_centreline_elevation, .conduit = true, .idle = !runs});
  }
}

void pass_pipes(Model& model, Stream& parcel) {
  for (const int n : model.structures.pipes.numbers()) {
    Pipe& pipe = model.structures.pipes(n);
    const auto flow = advance_pipe(pipe, end_levels(model, pipe, open_tailwater), model.time.DLT);
    // An empty result holds no flow, so this has to stop the run before `*flow` is read below.
    if (!flow) fail(model, pipe, {"pipe", n}, "needs more than ten million sub-steps in one step");
    // The factor scales only the flow passed on, after the pipe has been advanced: 4 m3/s with a
    // factor of 0.5 delivers 2.
    set_flow(model, pipe, {"pipe", n},
             pipe.pipe_dynamic_on ? *flow * pipe.pipe_dynamic_factor : *flow);
    couple_structure(model, pipe, parcel,
                     {.intake_elevation = pipe.pipe_upstream_invert,
                      .reverse_intake_elevation = pipe.pipe_downstream_invert,
                      .conduit = true});
  }
}

void pass_gates(Model& model, Stream& parcel) {
  for (const int n : model.structures.gates.numbers()) {
    Gate& gate = model.structures.gates(n);
    set_flow(model, gate, {"gate", n},
             gate_flow(gate, weir_conditions(model, gate, open_gate_tailwater)));
    // Zero means that no separate intake is given. With a sill at 200 m, an elevation of 212 draws
    // at 212 m and a zero draws at 200 m; reverse flow uses the sill in both cases.
    const bool own_intake = gate.gate_egt2_elevation != 0;
    couple_structure(
        model, gate, parcel,
        {.intake_elevation = own_intake ? gate.gate_egt2_elevation : gate.gate_sill_elevation,
         .reverse_intake_elevation = gate.gate_sill_elevation,
         .gas = gate.gas,
         .gas_segment = gate.upstream.segment});
  }
}

}  // namespace

// Appends, so a second call would give each in-line structure another slot.
void add_outlet_slots(Model& model) {
  add_outlet_slots(model, model.structures.spillways, "spillway");
  add_outlet_slots(model, model.structures.pumps, "pump");
  add_outlet_slots(model, model.structures.pipes, "pipe");
  add_outlet_slots(model, model.structures.gates, "gate");
}

void compute_structure_flows(Model& model, Stream& parcel) {
  // Both counts start again from the entries that the files give, so that those of the last step's
  // structures do not pile up. This has to happen before the first structure is coupled.
  model.dimensions.step_withdrawal_count = model.dimensions.withdrawal_count;
  model.dimensions.step_tributary_count = model.dimensions.tributary_count;
  pass_spillways(model, parcel);
  pass_pumps(model, parcel);
  pass_pipes(model, parcel);
  pass_gates(model, parcel);
}

}  // namespace pelmaridon
