/*
 * Carries the water of one structure from the segment it leaves to the one it enters. The sign of
 * the flow and the structure's position choose among three routes, each of which claims a numbered
 * withdrawal or outlet, draws the water through it, and delivers it as inflow to a branch or as a
 * tributary. The routes share one parcel, which holds the water in transit and is overwritten by
 * each load, so it must be mixed or copied on before the next.
 */
#include "boundary/structures/structure_coupling.hpp"

#include <cmath>

#include "boundary/outlet_flows.hpp"
#include "boundary/streams.hpp"
#include "boundary/structures/gas_transfer.hpp"
#include "withdrawal/zone_outflow.hpp"

namespace pelmaridon {
namespace {

/// Whether water that arrives at `end` can enter through the inflow face of its branch. At a head,
/// and where a branch continues another, the flow through that face is not ours to set.
bool at_open_inflow(const Model& model, const StructureEnd& end) {
  if (!end.in_model()) return false;
  const Branch& branch = model.branches(end.branch);
  return end.segment == branch.branch_upstream_segment && !branch.upstream.head_boundary &&
         !branch.branch_upstream_joined_in_line;
}

/// The journey of one structure's water in one step.
class Transfer {
 public:
  Transfer(Model& model, HydraulicStructure& structure, Stream& parcel, const Passage& passage)
      : model_(model), structure_(structure), parcel_(parcel), passage_(passage) {}

  void forward_from_side() {
    Withdrawal& withdrawal =
        withdraw(structure_.upstream, passage_.intake_elevation, Intake::Kind::withdrawal);
    // An idle structure stops only here, after its withdrawal has been claimed and drawn, so its
    // intake number is set for this step all the same.
    if (passage_.idle) return;
    if (exchanges_gas()) withdrawal.gas = passage_.gas;
    if (passage_.conduit && at_open_inflow(model_, structure_.downstream)) {
      withdrawal.withdrawal_structure_mark = true;
      load(withdrawal.QWD, withdrawal.release);
      mix_parcel_into(model_.branches(structure_.downstream.branch).flows.joined_inflow);
    } else {
      // Any gas exchange on this path is applied to the tributary's parcel.
      add_tributary(structure_.downstream, withdrawal.QWD, withdrawal.release);
    }
  }

  void forward_in_line() {
    const LoopCursors at = cursors_of_branch(model_, structure_.upstream.branch);
    OutletStructure& outlet = take_outlet_slot();
    if (passage_.idle) return release_nothing(outlet.release);

    const WithdrawalZone zone = draw_outlet(model_, at, structure_.intake.number);
    load(outlet.QSTR, outlet.release);
    // The gas correction goes into the parcel alone and must come before the parcel is added to
    // the release and the joined inflow, as both take their oxygen from it.
    if (exchanges_gas()) parcel_.concentration(oxygen_index()) = oxygen_below(zone, at.DS);
    add_to_release(model_, model_.branches(at.JB).flows, parcel_);
    if (at_open_inflow(model_, structure_.downstream)) {
      mix_parcel_into(model_.branches(structure_.downstream.branch).flows.joined_inflow);
    } else {
      // Loads the parcel afresh from the outlet's release, so the exchange made above is not
      // applied a second time to the same water.
      add_tributary(structure_.downstream, outlet.QSTR, outlet.release);
    }
  }

  /// Backward flow is drawn and delivered at the side, wherever the structure stands.
  void backward() {
    const Withdrawal& withdrawal =
        withdraw(structure_.downstream, passage_.reverse_intake_elevation, Intake::Kind::reversed);
    add_tributary(structure_.upstream, withdrawal.QWD, withdrawal.release);
  }

 private:
  // Backward flow is negative and so exchanges no gas.
  bool exchanges_gas() const { return passage_.gas.gas_on && structure_.flow > 0; }
  int oxygen_index() const { return model_.layout.dissolved_oxygen_index; }

  double oxygen_below(int I, double temperature, double oxygen) const {
    return gas_transfer(passage_.gas, structure_.flow, model_.grid.altitude_pressure_factor(I),
                        temperature, oxygen);
  }

  /// The water of each layer exchanges gas at its own temperature.
  double oxygen_below(const WithdrawalZone& zone, int I) const {
    const ConstPlane oxygen = model_.constituents.constituent_concentration.slice(oxygen_index());
    double mean = 0;
    for (const int K : zone.layers()) {
      // Weights each layer by its share of the outflow: shares of 0.25 and 0.75 with 8 and 10 g/m3
      // after the exchange give 9.5.
      mean += zone.share(K) * oxygen_below(I, model_.heat.T2(K, I), oxygen(K, I));
    }
    return mean;
  }

  Withdrawal& withdraw(const StructureEnd& end, double elevation, Intake::Kind kind) {
    // The count is raised before use, so after three withdrawals this one becomes number 4. The
    // number is kept in the structure's intake, by which its entry can be found again.
    structure_.intake = {kind, ++model_.dimensions.step_withdrawal_count};
    Withdrawal& withdrawal = model_.withdrawals(structure_.intake.number);
    withdrawal.IWD = end.segment;
    withdrawal.withdrawal_branch = end.branch;
    withdrawal.withdrawal_elevation = elevation;
    withdrawal.withdrawal_top_layer = end.top_layer;
    withdrawal.withdrawal_bottom_layer = end.bottom_layer;
    // The entry holds a magnitude; the direction lies in which end is passed in and in the kind of
    // intake.
    withdrawal.QWD = std::abs(structure_.flow);
    withdrawal.withdrawal_structure_mark = false;
    // Cleared because the entry may still hold coefficients from earlier use. A caller that wants
    // gas exchange sets them after this returns.
    withdrawal.gas = {};
    // Comes last, since the draw works on the entry filled in above.
    draw_withdrawal(model_, withdrawal);
    return withdrawal;
  }

  OutletStructure& take_outlet_slot() {
    Branch& branch = model_.branches(structure_.upstream.branch);
    structure_.intake = {Intake::Kind::outlet_slot, ++branch.branch_outlet_count};
    OutletStructure& outlet = branch.outlets(structure_.intake.number);
    outlet.structure_elevation = passage_.intake_elevation;
    outlet.structure_top_layer = structure_.upstream.top_layer;
    outlet.structure_bottom_layer = structure_.upstream.bottom_layer;
    // Needs no absolute value, as this slot is taken only when the flow is not negative.
    outlet.QSTR = structure_.flow;
    return outlet;
  }

  void load(double flow, const Release& release) {
    // Emptying the parcel first keeps inactive constituents at zero and leaves nothing of the
    // previous load when the flow is zero.
    run_dry(parcel_);
    if (flow == 0) return;
    parcel_.flow = flow;
    parcel_.temperature = release.temperature;
    for (const int JC : model_.constituents.active_constituent_list) {
      parcel_.concentration(JC) = release.concentration(JC);
    }
  }

  void mix_parcel_into(Stream& stream) const {
    mix_into(stream, parcel_, model_.constituents.active_constituent_list);
  }

  void add_tributary(const StructureEnd& end, double flow, const Release& release) {
    // Water bound for an end outside the model leaves here without using up a tributary number.
    if (!end.in_model()) return;
    load(flow, release);
    if (exchanges_gas()) {
      double& oxygen = parcel_.concentration(oxygen_index());
      // Follows the load, because it starts from the parcel's own temperature and oxygen. Here the
      // mixed water is treated as a whole, not layer by layer, with the air pressure at the gas
      // segment.
      oxygen = oxygen_below(passage_.gas_segment, parcel_.temperature, oxygen);
    }
    Tributary& tributary = model_.tributaries(++model_.dimensions.step_tributary_count);
    tributary.ITR = end.segment;
    tributary.tributary_branch = end.branch;
    tributary.placement = end.placement;
    tributary.QTR = parcel_.flow;
    tributary.TTR = parcel_.temperature;
    tributary.CTR = parcel_.concentration;
  }

  Model& model_;
  HydraulicStructure& structure_;
  Stream& parcel_;
  const Passage& passage_;
};

}  // namespace

void couple_structure(Model& model, HydraulicStructure& structure, Stream& parcel,
                      const Passage& passage) {
  Transfer transfer(model, structure, parcel, passage);
  // The sign is tested before the position, so backward flow takes the side route even for a
  // structure in line. Zero flow counts as forward.
  if (structure.flow < 0) {
    transfer.backward();
  } else if (structure.lateral) {
    transfer.forward_from_side();
  } else {
    transfer.forward_in_line();
  }
}

}  // namespace pelmaridon
