/*
 * Estimates the steady flow through the active segments in two sweeps over the branches. The first
 * gives each branch its own inflows, tributaries and withdrawals, and takes off its outlets; the
 * second walks down the segments and adds what other branches, spillways and gates deliver. Both
 * work on one array, and a gain is carried at once to the downstream end of its branch, so
 * whatever reads a segment later finds it included.
 */
#include "init/steady_flow.hpp"

#include "model/loop_cursors.hpp"

namespace pelmaridon {
namespace {

double outlet_flow(const Branch& branch) {
  double sum = 0;
  for (const OutletStructure& outlet : branch.outlets.first(branch.structure_count)) {
    sum += outlet.input_flow;
  }
  return sum;
}

/// Where something placed in `segment` acts if that belongs to `branch`; 0 otherwise.
int place_in(const Branch& branch, int segment) {
  return branch.all_segments().contains(segment) ? branch.wet_segment(segment) : 0;
}

/// A gain in one segment flows through all those below it. Segment 0 gains nothing.
void add_from(PerSegment& qssi, const Branch& branch, int segment, double flow) {
  if (segment == 0) return;
  // A flow of 5 m3/s that enters at segment 4 of a branch ending at 7 adds 5 to each of the
  // segments 4 to 7.
  for (const int I : Range{segment, branch.branch_downstream_segment}) qssi(I) += flow;
}

void add_boundary_flows(PerSegment& qssi, const Model& model, const Branch& branch) {
  const BranchBoundaryInputs& inputs = branch.inputs;
  if (branch.upstream.flow_boundary) {
    add_from(qssi, branch, branch.CUS, inputs.inflow_specified.flow);
  }
  if (branch.branch_fed_by_branch_outflow) {
    add_from(qssi, branch, branch.CUS, outlet_flow(model.branches(branch.upstream.head_branch)));
  }
  for (const Tributary& tributary : model.tributaries.first(model.dimensions.tributary_count)) {
    // For a tributary of another branch place_in gives 0, which add_from ignores, so the whole
    // list can be offered to each branch.
    add_from(qssi, branch, place_in(branch, tributary.ITR), tributary.QTR);
  }
  if (inputs.distributed_tributary_on) {
    const Range segments = branch.active_segments();
    // Equal shares build up downstream: 6 m3/s spread over three segments gives them 2, 4 and 6.
    for (const int I : segments) add_from(qssi, branch, I, inputs.QDTR / segments.size());
  }
  for (const Withdrawal& withdrawal : model.withdrawals.first(model.dimensions.withdrawal_count)) {
    add_from(qssi, branch, place_in(branch, withdrawal.IWD), -withdrawal.input_flow);
  }
  // Taken off at the last segment alone: those above still carry this flow, and a branch joined
  // there receives what is left.
  qssi(branch.branch_downstream_segment) -= outlet_flow(branch);
}

/// What other branches and their spillways and gates deliver into segment I of a branch.
void add_joining_flows(PerSegment& qssi, const Model& model, const Branch& branch, int I) {
  const auto delivers = [&](const HydraulicStructure& structure, double crest) {
    return place_in(branch, structure.downstream.segment) == I &&
           model.grid.layer_top_elevation(2, I) > crest;
  };
  const auto flow_at_intake = [&](const HydraulicStructure& structure) {
    const StructureEnd& intake = structure.upstream;
    return qssi(model.branches(intake.branch).wet_segment(intake.segment));
  };

  for (const Branch& other : model.branches) {
    if (other.downstream.current_head_segment != I) continue;
    add_from(qssi, branch, I, qssi(other.branch_downstream_segment));
  }
  for (const Spillway& spillway : model.structures.spillways) {
    if (!delivers(spillway, spillway.spillway_crest_elevation)) continue;
    add_from(qssi, branch, I, flow_at_intake(spillway));
  }
  for (const Gate& gate : model.structures.gates) {
    if (!delivers(gate, gate.gate_sill_elevation)) continue;
    if (gate.gate_control == GateControl::flow) {
      // Under flow control the opening is itself the flow. Any other open gate hands on the whole
      // through-flow of its intake segment.
      add_from(qssi, branch, I, gate.gate_opening);
    } else if (gate.gate_opening > 0) {
      add_from(qssi, branch, I, flow_at_intake(gate));
    }
  }
}

}  // namespace

PerSegment steady_through_flow(const Model& model) {
  PerSegment qssi(model.dimensions.shape());
  // This sweep must end before the next begins, since joining flows are read from the totals of
  // other branches.
  for (const Branch& branch : model.branches) add_boundary_flows(qssi, model, branch);
  for (const LoopCursors at : each_branch(model)) {
    for (const int I : at.segments()) add_joining_flows(qssi, model, model.branches(at.JB), I);
  }
  return qssi;
}

}  // namespace pelmaridon
