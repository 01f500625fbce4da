#include "boundary/outlet_flows.hpp"

#include "boundary/streams.hpp"
#include "withdrawal/zone_outflow.hpp"

namespace pelmaridon {
namespace {

/// The sum over `layers` of flow times value.
double load(Range layers, ConstColumn flow, ConstColumn value) {
  double sum = 0;
  for (const int K : layers) sum += flow(K) * value(K);
  return sum;
}

/// The net flow of the outlets, and the mix of the water that leaves by them. Water that an outlet
/// takes in is no part of that mix: weighed against what leaves, a net flow near 0 would give a
/// temperature that no water has. Only where no water leaves is the mix that of what the outlets
/// take in, which a branch that takes the release gives up.
void mix_outflow(const Model& model, const LoopCursors& at, BranchFlowState& flows) {
  const Range layers = model.grid.wet_layers(at.KT, at.DS);
  Stream& outflow = flows.outflow;
  for (const int K : layers) outflow.flow += flows.QOUT(K);
  for (const int K : layers) flows.released_flow += flows.released_layer_flow(K);
  const bool leaves = flows.released_flow > 0;
  const PerLayer& weights = leaves ? flows.released_layer_flow : flows.QOUT;
  const double weight = leaves ? flows.released_flow : outflow.flow;
  if (weight == 0) return;

  outflow.temperature = load(layers, weights, model.heat.T2.slice(at.DS)) / weight;
  for (const int JC : model.constituents.active_constituent_list) {
    const ConstPlane concentration = model.constituents.constituent_concentration.slice(JC);
    outflow.concentration(JC) = load(layers, weights, concentration.slice(at.DS)) / weight;
  }
}

}  // namespace

void draw_branch_outlets(Model& model, const LoopCursors& at) {
  Branch& branch = model.branches(at.JB);
  branch.branch_outlet_count = branch.structure_count;
  branch.flows.QOUT.fill(0.0);
  branch.flows.released_layer_flow.fill(0.0);
  branch.flows.released_flow = 0;
  run_dry(branch.flows.outflow);
  if (branch.structure_count == 0) return;

  for (const int slot : one_to(branch.structure_count)) {
    if (branch.outlets(slot).QSTR != 0) {
      draw_outlet(model, at, slot);
    } else {
      release_nothing(branch.outlets(slot).release);
    }
  }
  mix_outflow(model, at, branch.flows);
  if (branch.outflow_receiving_branch != 0) {
    mix_into(model.branches(branch.outflow_receiving_branch).flows.joined_inflow,
             branch.flows.outflow, model.constituents.active_constituent_list);
  }
}

void add_to_release(const Model& model, BranchFlowState& flows, const Stream& added) {
  if (added.flow == 0) return;
  flows.outflow.flow += added.flow;
  if (added.flow < 0) return;
  flows.released_flow += added.flow;
  blend_into(flows.outflow, flows.released_flow, added, model.constituents.active_constituent_list);
}

WithdrawalZone draw_outlet(Model& model, const LoopCursors& at, int slot) {
  Branch& branch = model.branches(at.JB);
  const WithdrawalZone zone = structure_zone_outflow(model, at.JB, branch.outlets(slot));

  // After the last slot that a branch can have, the layers that gave nothing are known to be at
  // rest at the dam, and the momentum terms of this step already see them so.
  if (slot == model.dimensions.structure_slots_per_branch) {
    for (const int K : one_to(model.dimensions.layer_count)) {
      if (branch.flows.QOUT(K) == 0) model.hydro.U(K, at.DS) = 0;
    }
  }
  return zone;
}

void draw_withdrawal(Model& model, Withdrawal& withdrawal) {
  withdrawal_zone_outflow(model, withdrawal);
  const int I = model.branches(withdrawal.withdrawal_branch).wet_segment(withdrawal.IWD);
  for (const int K : withdrawal.zone())
    model.hydro.cell_flow_source_sink(K, I) -= withdrawal.QSW(K);
}

}  // namespace pelmaridon
