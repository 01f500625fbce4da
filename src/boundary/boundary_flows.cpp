/*
 * Rebuilds the water sources and sinks of the cells for one attempt. Outlets, structures, surface
 * flows, head exchange, tributaries and withdrawals follow one another and share the fields of
 * `model.hydro`. Clearing has a loop of its own over the branches, because a head exchange for one
 * branch adds water to a segment of another; clearing inside the later loop would wipe out what an
 * earlier branch had delivered.
 */
#include "boundary/boundary_flows.hpp"

#include <cmath>

#include "boundary/inflow_placement.hpp"
#include "boundary/outlet_flows.hpp"
#include "boundary/streams.hpp"
#include "boundary/structures/structure_flows.hpp"
#include "boundary/surface_flows.hpp"
#include "model/density_field.hpp"

namespace pelmaridon {
namespace {

void clear_sources(Model& model, const LoopCursors& at) {
  run_dry(model.branches(at.JB).flows.joined_inflow);
  HydrodynamicVariables& hydro = model.hydro;
  for (const int I : at.segments_and_boundaries()) {
    for (const int K : model.grid.wet_layers(at.KT, I)) {
      hydro.cell_flow_source_sink(K, I) = 0;
      hydro.junction_momentum_longitudinal(K, I) = 0;
      hydro.junction_momentum_lateral(K, I) = 0;
    }
  }
}

// `place_tributary` resolves `ITR` by the same `wet_segment` call, so the fractions belong to the
// column that receives the flow. A `QTR` of 8 with a fraction of 0.25 adds 2 to that layer.
void add_tributary(Model& model, Tributary& tributary) {
  const LoopCursors at = cursors_of_branch(model, tributary.tributary_branch);
  const int I = model.branches(at.JB).wet_segment(tributary.ITR);
  place_tributary(model, at, tributary);
  for (const int K : tributary.layers()) {
    const double flow = tributary.tributary_layer_fraction(K) * tributary.QTR;
    model.hydro.cell_flow_source_sink(K, I) += flow;
    // Layers outside the face range get the water but no momentum entry. The entry is a magnitude,
    // so a negative flow raises it too.
    if (model.grid.face_layers(at.KT, I).contains(K)) {
      model.hydro.junction_momentum_lateral(K, I) += std::abs(flow);
    }
  }
}

}  // namespace

BoundaryFlows::BoundaryFlows(Model& model)
    : parcel{.concentration = PerConstituent(model.layout.constituent_count)} {
  add_outlet_slots(model);
}

void compute_boundary_flows(Model& model, BoundaryFlows& flows, JunctionMapping& junctions) {
  for (const LoopCursors at : each_branch(model)) clear_sources(model, at);
  refresh_density(model);

  for (const LoopCursors at : each_branch(model)) draw_branch_outlets(model, at);
  compute_structure_flows(model, flows.parcel);

  for (const LoopCursors at : each_branch(model)) {
    add_surface_flows(model, at);
    junctions.exchange_head_volumes(model, at);
  }
  for (Tributary& tributary : model.step_tributaries()) {
    // Number 0 means no branch, and `add_tributary` needs a real one to look up its cursors.
    if (tributary.tributary_branch != 0) add_tributary(model, tributary);
  }
  for (Withdrawal& withdrawal : model.withdrawals.first(model.dimensions.withdrawal_count)) {
    if (withdrawal.withdrawal_branch != 0) draw_withdrawal(model, withdrawal);
  }
}

}  // namespace pelmaridon
