/*
 * Fills the column of cells just outside each end of a branch, CUS - 1 upstream and DS + 1
 * downstream, so that neighbouring faces find water there. The upstream end picks one source:
 * water released into the branch, a branch it continues, a specified inflow, or else a head. The
 * downstream end either repeats segment DS or takes a head. Inflow sources fill the cells and
 * settle TIN, and heads also set RHO from the temperature and matter in the cells. Junctions to
 * another waterbody go through the mapping object, which has to fill the cells before they are
 * read back.
 */
#include "driver/hydrodynamics/boundary_cells.hpp"

#include <algorithm>

namespace pelmaridon {
namespace {

/// Gives every layer of a boundary segment the water of an inflow.
void fill_with_inflow(Model& model, const LoopCursors& at, double temperature,
                      const PerConstituent& concentration) {
  const int boundary = at.CUS - 1;
  // Of the concentrations only the start values are written here, unlike in mirrored and head
  // cells, where set_concentration writes all three fields.
  ConstituentField& start = model.constituents.start_concentration;
  for (const int c : model.constituents.active_constituent_list) {
    start(at.KT, boundary, c) = concentration(c);
  }
  for (const int K : model.grid.wet_layers(at.KT, at.CUS)) {
    model.heat.T1(K, boundary) = model.heat.T2(K, boundary) = temperature;
    // The lower layers copy the cell at KT, so the loop above must have filled it first. KT itself
    // is left out, as it would be copied onto itself.
    if (K > at.KT && model.options.constituents_active) {
      std::ranges::copy(start.cell(at.KT, boundary), start.cell(K, boundary).begin());
    }
  }
}

// Keeps the three fields of a concentration equal in a boundary cell, whichever of them is read
// later: boundary_density reads constituent_concentration, take_continued_inflow reads
// solved_concentration.
void set_concentration(ConstituentState& state, int K, int I, int constituent, double value) {
  state.start_concentration(K, I, constituent) = value;
  state.solved_concentration(K, I, constituent) = value;
  state.constituent_concentration(K, I, constituent) = value;
}

/// Shows a segment of the same waterbody in a boundary segment.
void mirror_segment(Model& model, int source, const PerCell& temperature, int boundary,
                    Range layers) {
  ConstituentState& state = model.constituents;
  for (const int K : layers) {
    model.heat.T1(K, boundary) = model.heat.T2(K, boundary) = temperature(K, source);
    for (const int c : state.active_constituent_list) {
      set_concentration(state, K, boundary, c, state.start_concentration(K, source, c));
    }
  }
}

// Reads the dissolved solids and TISS that the boundary cell holds at the moment of the call, so
// its place before or after set_concentration decides which water it describes. Values below 0
// count as 0.
double boundary_density(const Model& model, int JW, double temperature, int K, int I) {
  const ConstituentState& state = model.constituents;
  return compute_water_density(
      model.waterbodies(JW).equation_of_state, temperature,
      std::max(state.constituent_concentration(K, I, ConstituentLayout::dissolved_solids_index),
               0.0),
      std::max(state.derived_constituents(K, I, derived::TISS), 0.0));
}

/// The inflow of the branch's own files, mixed with what structures release into it. A flow below
/// 0 only lessens the other, whose water it brings none of: it counts in the net inflow but not in
/// the mix, which weighed by a net flow near 0 would give temperatures that no water has.
void take_specified_inflow(Model& model, const LoopCursors& at) {
  Branch& branch = model.branches(at.JB);
  BranchFlowState& flows = branch.flows;
  const Stream& own = branch.inputs.inflow_specified;
  const Stream& joined = flows.joined_inflow;

  const double total = own.flow + joined.flow;
  // Past this test at least one of the two flows is above 0, so the weight below is too and can be
  // divided by. Without a net inflow the cells still get the water of the branch's own files.
  if (total <= 0) {
    flows.QIN = 0;
    flows.TIN = own.temperature;
    fill_with_inflow(model, at, flows.TIN, own.concentration);
    return;
  }
  flows.QIN = total;
  // For example, an own flow of 10 at 20 degrees and a joined flow of -4 at 5 degrees give QIN =
  // 6, weights 10 and 0, and TIN = 20. Weighed by the net flow it would be (200 - 20) / 6 = 30.
  const double own_weight = std::max(own.flow, 0.0);
  const double joined_weight = std::max(joined.flow, 0.0);
  const double weight = own_weight + joined_weight;
  flows.TIN = (joined.temperature * joined_weight + own_weight * own.temperature) / weight;
  for (const int c : model.constituents.active_constituent_list) {
    const double load = joined.concentration(c) * joined_weight + own.concentration(c) * own_weight;
    // The floor applies to the mix, not to each stream: 3 parts at 4 and 1 part at -2 give 10 / 4
    // = 2.5.
    flows.CIN(c) = std::max(load / weight, 0.0);
  }
  fill_with_inflow(model, at, flows.TIN, flows.CIN);
}

// The joined inflow is the whole inflow here and the branch's own specified inflow is not read, so
// the joined stream must be complete before this runs.
void take_released_inflow(Model& model, const LoopCursors& at) {
  BranchFlowState& flows = model.branches(at.JB).flows;
  flows.QIN = flows.joined_inflow.flow;
  flows.TIN = flows.joined_inflow.temperature;
  for (const int c : model.constituents.active_constituent_list) {
    flows.CIN(c) = std::max(flows.joined_inflow.concentration(c), 0.0);
  }
  fill_with_inflow(model, at, flows.TIN, flows.CIN);
}

/// The branch continues another; its flow follows when the surface is solved.
void take_continued_inflow(Model& model, const LoopCursors& at, JunctionMapping& junctions) {
  Branch& branch = model.branches(at.JB);
  const int boundary = at.CUS - 1;
  // mirror_segment copies layer K to layer K, which needs both segments to share one layering; a
  // head in another waterbody is mapped instead.
  if (branch.upstream.head_waterbody == at.JW) {
    mirror_segment(model, branch.upstream.head_segment, model.heat.T1, boundary,
                   model.grid.wet_layers(at.KT, at.CUS));
  } else {
    junctions.map_upstream_head_constituents(model, at);
  }
  // Read back from the top boundary cell, so this must follow the filling above. Only layer KT
  // counts for TIN and CIN, however the lower layers differ.
  branch.flows.TIN = model.heat.T1(at.KT, boundary);
  for (const int c : model.constituents.active_constituent_list) {
    branch.flows.CIN(c) =
        std::max(model.constituents.solved_concentration(at.KT, boundary, c), 0.0);
  }
}

/// Beyond a dam lies the same water as before it.
void continue_past_outflow(Model& model, const LoopCursors& at) {
  ConstituentField& start = model.constituents.start_concentration;
  for (const int K : model.grid.wet_layers(at.KT, at.DS)) {
    model.heat.T1(K, at.DS + 1) = model.heat.T2(K, at.DS + 1) = model.heat.T2(K, at.DS);
    if (model.options.constituents_active) {
      std::ranges::copy(start.cell(K, at.DS), start.cell(K, at.DS + 1).begin());
    }
  }
}

// Takes temperature and concentrations layer by layer from the profile kept with the branch end.
// Density comes first in the loop because set_concentration overwrites the dissolved solids that
// it reads.
void take_external_head(Model& model, const LoopCursors& at, const BranchEnd& end, int boundary) {
  for (const int K : model.grid.wet_layers(at.KT, boundary)) {
    // The dissolved and suspended matter in this density are those of the last step.
    model.hydro.RHO(K, boundary) = boundary_density(model, at.JW, end.temperature(K), K, boundary);
    model.heat.T1(K, boundary) = model.heat.T2(K, boundary) = end.temperature(K);
    for (const int c : model.constituents.active_constituent_list) {
      set_concentration(model.constituents, K, boundary, c, end.concentration(K, c));
    }
  }
}

void take_internal_head(Model& model, const LoopCursors& at, const BranchEnd& end, int boundary,
                        JunctionMapping& junctions) {
  const Range layers = model.grid.wet_layers(at.KT, boundary);
  if (end.head_waterbody == at.JW) {
    mirror_segment(model, end.current_head_segment, model.heat.T2, boundary, layers);
  } else if (boundary < at.CUS) {
    // Tells the two ends apart: with CUS = 5 and DS = 12 the boundary is 4 upstream, below CUS,
    // and 13 downstream.
    junctions.map_upstream_head_constituents(model, at);
  } else {
    junctions.map_downstream_head_constituents(model, at);
  }
  // Density needs a loop of its own after the filling, since it reads the new temperature and
  // dissolved solids of the boundary cells.
  for (const int K : layers) {
    model.hydro.RHO(K, boundary) =
        boundary_density(model, at.JW, model.heat.T2(K, boundary), K, boundary);
  }
}

}  // namespace

void prepare_branch_boundaries(Model& model, const LoopCursors& at, JunctionMapping& junctions) {
  const Branch& branch = model.branches(at.JB);
  // The two tests are independent: with both flags set the external head is applied last and
  // overwrites the internal one, and with neither the cells stay as they were.
  const auto take_head = [&](const BranchEnd& end, int boundary) {
    if (end.internal_head) take_internal_head(model, at, end, boundary, junctions);
    if (end.external_head) take_external_head(model, at, end, boundary);
  };

  // The order is a precedence: a branch that is both joined upstream and a flow boundary takes the
  // continued inflow, not the specified one.
  if (branch.branch_fed_by_branch_outflow) {
    take_released_inflow(model, at);
  } else if (branch.branch_upstream_joined) {
    take_continued_inflow(model, at, junctions);
  } else if (branch.upstream.flow_boundary) {
    take_specified_inflow(model, at);
  } else {
    take_head(branch.upstream, at.CUS - 1);
  }

  if (branch.downstream.flow_boundary) {
    continue_past_outflow(model, at);
  } else {
    take_head(branch.downstream, at.DS + 1);
  }
}

}  // namespace pelmaridon
