/*
 * Turns each flow across a branch's boundaries into a source in the cell that it enters or leaves.
 * The `through_` templates walk the boundaries once for a cargo of heat and once for one of
 * constituents, so both follow the same water. Flows are handed on as positive into the cell,
 * whatever the sign of the quantity they come from. Sources and budgets are added to, so a second
 * call in the same step would count the water twice, while the fluxes noted at the heads are
 * overwritten.
 */
#include "transport/flow_sources.hpp"

#include <span>
#include <vector>

namespace pelmaridon {
namespace {

/// The term of the energy budget under which a flow is booked.
using Account = double EnergyBalance::*;

/// Water that enters cell (K, I), or leaves it when the flow is negative.
struct CellFlow {
  // A pointer to a member of EnergyBalance: `Heat` uses it to choose the budget term,
  // `Constituents` does not read it.
  Account account;
  int K;
  int I;
  double flow;  ///< [m3/s]
};

// The two kinds of cargo. Each can `bring` water from outside, `carry` water that is like that of a
// segment's cell in the same layer, and `note` for the far side what passes a head.

class Heat {
 public:
  // The budget is that of branch `at.JB`, so an object serves one branch; it holds references into
  // the model and must not outlive it.
  Heat(Model& model, const LoopCursors& at)
      : heat_(model.heat), budget_(model.branches(at.JB).energies), DLT_(model.time.DLT) {}

  void bring(const CellFlow& cell, double temperature, const PerConstituent& /*concentration*/) {
    add(cell, temperature);
  }
  // The temperature comes from segment `from`, but the source goes to the cell itself. With a
  // negative flow and `from` equal to the cell's own segment, the cell loses water at its own
  // temperature.
  void carry(const CellFlow& cell, int from) { add(cell, heat_.T2(cell.K, from)); }
  void note(BranchEnd& head, int K, int from) const {
    // Keeps the sign of `layer_flow`, towards the higher index. At a downstream head this is the
    // opposite of the sign with which the cell's source is booked.
    head.heat_flux(K) = head.layer_flow(K) * heat_.T2(K, from);
  }

 private:
  void add(const CellFlow& cell, double temperature) {
    // The source is a rate and the budget a total over the step: 2 m3/s at 10 deg C for 60 s adds
    // 20 to the source and 1200 to the budget.
    const double rate = cell.flow * temperature;
    heat_.cell_heat_source_sink(cell.K, cell.I) += rate;
    budget_.*cell.account += rate * DLT_;
  }

  HeatState& heat_;
  EnergyBalance& budget_;
  double DLT_;
};

class Constituents {
 public:
  // Takes no cursors, since the loads enter no budget of the branch.
  explicit Constituents(Model& model)
      : active_(model.constituents.active_constituent_list),
        start_(model.constituents.start_concentration),
        state_(model.constituents) {}

  void bring(const CellFlow& cell, double /*temperature*/, const PerConstituent& concentration) {
    if (cell.flow == 0) return;
    const std::span<double> source = state_.external_loads(cell.K, cell.I);
    for (std::size_t lane = 0; lane < active_.size(); ++lane) {
      // `source` is packed by lane, in the order of the active list, whereas `concentration` is
      // indexed by constituent number; `active_[lane]` translates between them.
      source[lane] += cell.flow * concentration(active_[lane]);
    }
  }
  void carry(const CellFlow& cell, int from) {
    if (cell.flow == 0) return;
    const std::span<double> source = state_.external_loads(cell.K, cell.I);
    const std::span<const double> water = start_.cell(cell.K, from);
    for (std::size_t lane = 0; lane < source.size(); ++lane) {
      // Both spans are cells of lanes in the same order, so no translation is needed here.
      source[lane] += cell.flow * water[lane];
    }
  }
  void note(BranchEnd& head, int K, int from) const {
    const double flow = head.layer_flow(K);
    const std::span<const double> water = start_.cell(K, from);
    // A flow of zero is not skipped here as it is in `bring` and `carry`: the flux is assigned,
    // and skipping would leave the old value standing.
    for (std::size_t lane = 0; lane < active_.size(); ++lane) {
      head.mass_flux(K, active_[lane]) = flow * water[lane];
    }
  }

 private:
  const std::vector<int>& active_;
  const ConstituentField& start_;
  ConstituentState& state_;
};

/// The segment from which a flow through the right face of segment I comes.
int upwind_segment(int I, double flow) { return flow >= 0 ? I : I + 1; }

// Rain and distributed inflow both go to the surface layer KT of each segment.
template <class Cargo>
void through_surface(const Model& model, const LoopCursors& at, Cargo& cargo) {
  const BranchBoundaryInputs& inputs = model.branches(at.JB).inputs;
  if (model.waterbodies(at.JW).precipitation_on) {
    for (const int I : at.segments()) {
      cargo.bring({&EnergyBalance::branch_precipitation_energy, at.KT, I,
                   model.surface_flows.segment_precipitation(I)},
                  inputs.precipitation_temperature, inputs.precipitation_concentration);
    }
  }
  if (inputs.distributed_tributary_on) {
    for (const int I : at.segments()) {
      const CellFlow cell{&EnergyBalance::branch_distributed_tributary_energy, at.KT, I,
                          model.surface_flows.segment_distributed_tributary(I)};
      // A negative flow draws water out of the cell, so it must leave with the cell's own
      // properties and not with those of the inflow.
      cell.flow >= 0 ? cargo.bring(cell, inputs.TDTR, inputs.CDT) : cargo.carry(cell, I);
    }
  }
}

template <class Cargo>
void through_sides(const Model& model, const LoopCursors& at, Cargo& cargo) {
  const Branch& branch = model.branches(at.JB);
  for (const Tributary& tributary : model.step_tributaries()) {
    // The list covers the tributaries of the whole model, so those of other branches are passed
    // over.
    if (tributary.tributary_branch != at.JB) continue;
    const int I = branch.wet_segment(tributary.ITR);
    for (const int K : tributary.layers()) {
      // Each layer gets its share of QTR: with 4 m3/s and a fraction of 0.25, the cell receives 1
      // m3/s. The sign of QTR alone decides below between bringing and carrying, for all layers
      // alike.
      const CellFlow cell{&EnergyBalance::branch_tributary_energy, K, I,
                          tributary.QTR * tributary.tributary_layer_fraction(K)};
      tributary.QTR >= 0 ? cargo.bring(cell, tributary.TTR, tributary.CTR) : cargo.carry(cell, I);
    }
  }
  for (const Withdrawal& withdrawal : model.step_withdrawals()) {
    if (withdrawal.withdrawal_branch != at.JB || withdrawal.QWD == 0) continue;
    const int I = branch.wet_segment(withdrawal.IWD);
    for (const int K : withdrawal.zone()) {
      // QSW counts water taken out as positive, hence the minus sign.
      cargo.carry({&EnergyBalance::branch_withdrawal_energy, K, I, -withdrawal.QSW(K)}, I);
    }
  }
}

template <class Cargo>
void through_upstream_end(Model& model, const LoopCursors& at, Cargo& cargo) {
  Branch& branch = model.branches(at.JB);
  const BranchFlowState& flows = branch.flows;
  const Range layers = model.grid.wet_layers(at.KT, at.CUS);
  // The upstream end is the right face of the segment before CUS. With CUS = 5 the face is 4: a
  // flow of 2 comes from segment 4, a flow of -2 from segment 5.
  const int face = at.CUS - 1;
  constexpr Account inflow = &EnergyBalance::branch_inflow_energy;

  // The joined case must be tested first, since it is also a flow boundary. It takes the flow from
  // velocity and area at the face and the water from the neighbouring segment, instead of QIN with
  // its own temperature and concentrations.
  if (branch.upstream.flow_boundary && branch.branch_upstream_joined_in_line) {
    for (const int K : layers) {
      const double flow = model.hydro.U(K, face) * model.surface.BHR1(K, face);
      cargo.carry({inflow, K, at.CUS, flow}, upwind_segment(face, flow));
    }
  } else if (branch.upstream.flow_boundary) {
    for (const int K : layers) {
      const double flow = flows.branch_inflow_layer_fraction(K) * flows.QIN;
      cargo.bring({inflow, K, at.CUS, flow}, flows.TIN, flows.CIN);
    }
  }
  // Tested apart from the flow boundary, not as its alternative.
  if (branch.upstream.head_boundary) {
    for (const int K : layers) {
      const double flow = branch.upstream.layer_flow(K);
      const int from = upwind_segment(face, flow);
      cargo.carry({&EnergyBalance::branch_upstream_head_energy, K, at.CUS, flow}, from);
      cargo.note(branch.upstream, K, from);
    }
  }
}

template <class Cargo>
void through_downstream_end(Model& model, const LoopCursors& at, Cargo& cargo) {
  Branch& branch = model.branches(at.JB);
  if (branch.downstream.flow_boundary) {
    for (const int K : model.grid.wet_layers(at.KT, at.DS)) {
      cargo.carry({&EnergyBalance::branch_outflow_energy, K, at.DS, -branch.flows.QOUT(K)}, at.DS);
    }
  }
  if (branch.downstream.head_boundary) {
    for (const int K : model.grid.wet_layers(at.KT, at.DS)) {
      const double flow = branch.downstream.layer_flow(K);
      const int from = upwind_segment(at.DS, flow);
      // A positive layer flow leaves through the right face of DS, so the cell's source has the
      // opposite sign. With DS = 20, a flow of 3 takes water like that of segment 20 and books -3;
      // a flow of -3 brings water like that of segment 21 and books +3.
      cargo.carry({&EnergyBalance::branch_downstream_head_energy, K, at.DS, -flow}, from);
      cargo.note(branch.downstream, K, from);
    }
  }
}

// Evaporation is not among these, because it applies to heat alone; `add_flow_heat` adds it
// afterwards.
template <class Cargo>
void through_all_boundaries(Model& model, const LoopCursors& at, Cargo& cargo) {
  through_surface(model, at, cargo);
  through_sides(model, at, cargo);
  through_upstream_end(model, at, cargo);
  through_downstream_end(model, at, cargo);
}

// An empty range gives 0.
double sum_over(Range numbers, View<const double, 1> flows) {
  double sum = 0;
  for (const int n : numbers) sum += flows(n);
  return sum;
}

}  // namespace

// Gains are added and losses subtracted, so the terms of the budget can be summed as they stand.
// Flows are in m3/s and become volumes through DLT: segment flows of 1, 2 and 3 over 10 s book 60
// m3.
void book_flow_volumes(Model& model, const LoopCursors& at) {
  const Waterbody& waterbody = model.waterbodies(at.JW);
  const SurfaceFlows& surface = model.surface_flows;
  const double DLT = model.time.DLT;
  Branch& branch = model.branches(at.JB);
  VolumeBalance& volumes = branch.volumes;
  const auto along_surface = [&](const PerSegment& flows) {
    return sum_over(at.segments(), flows) * DLT;
  };
  const auto down_column = [&](const PerLayer& flows, int I) {
    return sum_over(model.grid.wet_layers(at.KT, I), flows) * DLT;
  };

  if (waterbody.evaporation_on) volumes.VOLEV -= along_surface(surface.segment_evaporation);
  if (waterbody.precipitation_on) volumes.volpr += along_surface(surface.segment_precipitation);
  if (branch.inputs.distributed_tributary_on) {
    volumes.voldt += along_surface(surface.segment_distributed_tributary);
  }
  for (const Tributary& tributary : model.step_tributaries()) {
    // QTR is booked whole, without the split into layers, and a negative one lowers the volume.
    if (tributary.tributary_branch == at.JB) volumes.voltrb += tributary.QTR * DLT;
  }
  for (const Withdrawal& withdrawal : model.step_withdrawals()) {
    if (withdrawal.withdrawal_branch == at.JB) volumes.volwd -= withdrawal.QWD * DLT;
  }
  if (branch.upstream.flow_boundary) volumes.VOLIN += branch.flows.QIN * DLT;
  if (branch.downstream.flow_boundary) volumes.volout -= down_column(branch.flows.QOUT, at.DS);
  if (branch.upstream.head_boundary) {
    volumes.branch_upstream_head_volume += down_column(branch.upstream.layer_flow, at.CUS);
  }
  if (branch.downstream.head_boundary) {
    // Subtracted because a positive flow at this end leaves the branch, while the same sign at the
    // upstream head enters it.
    volumes.branch_downstream_head_volume -= down_column(branch.downstream.layer_flow, at.DS);
  }
}

void add_flow_heat(Model& model, const LoopCursors& at) {
  Heat heat(model, at);
  through_all_boundaries(model, at, heat);

  // Vapour takes the heat that it had as water, and leaves the constituents behind.
  if (!model.waterbodies(at.JW).evaporation_on) return;
  for (const int I : at.segments()) {
    // Evaporation is positive when water leaves, so the sign is turned to make it a loss from the
    // surface cell.
    const double flow = -model.surface_flows.segment_evaporation(I);
    heat.carry({&EnergyBalance::branch_evaporation_energy, at.KT, I, flow}, I);
  }
}

void add_flow_loads(Model& model, const LoopCursors& at) {
  Constituents constituents(model);
  through_all_boundaries(model, at, constituents);
}

}  // namespace pelmaridon
