/*
 * Advances the horizontal velocities of a branch under its new surface, corrects them to match
 * continuity and derives the vertical ones from them. The end faces come first, from given flows
 * or from the forces at a head, then the interior faces and, if switched on, implicit vertical
 * viscosity. The correction makes each face carry the flow that the change in storage demands.
 * `BHR2` and `BHR1` are the face areas before and after the surface moved, so the pressure
 * gradient and surface geometry must already belong to the new level.
 */
#include "driver/hydrodynamics/velocities.hpp"

#include "boundary/inflow_placement.hpp"
#include "support/vector_loop.hpp"

namespace pelmaridon {
namespace {

void set_inflow_face(Model& model, const LoopCursors& at, JunctionMapping& junctions) {
  Branch& branch = model.branches(at.JB);
  BranchFlowState& flows = branch.flows;
  const PerCell& BHR1 = model.surface.BHR1;
  const Range layers = model.grid.wet_layers(at.KT, at.CUS);
  const int face = at.CUS - 1;
  PerCell& U = model.hydro.U;

  if (!branch.branch_upstream_joined_in_line) {
    place_branch_inflow(model, at);
    for (const int K : layers) {
      // An inflow of 20 m3/s with a quarter of it in this layer and a face of 10 m2 gives 0.5 m/s.
      U(K, face) = flows.QIN * flows.branch_inflow_layer_fraction(K) / BHR1(K, face);
    }
    return;
  }
  flows.branch_inflow_top_layer = layers.first;
  flows.branch_inflow_bottom_layer = layers.last;
  if (branch.upstream.head_waterbody != at.JW) {
    junctions.map_upstream_head_surface(model, at);
    return;
  }
  const int feeder = branch.upstream.head_segment;
  // The flow of each layer is carried over, not its velocity, so a face of half the area gets
  // twice the speed. It uses whatever `U` the feeder's face holds now, so the feeder has to be
  // computed earlier for its new flow to pass on.
  for (const int K : layers) U(K, face) = U(K, feeder) * BHR1(K, feeder) / BHR1(K, face);
}

void set_outflow_face(Model& model, const LoopCursors& at) {
  const PerLayer& QOUT = model.branches(at.JB).flows.QOUT;
  for (const int K : model.grid.wet_layers(at.KT, at.DS)) {
    model.hydro.U(K, at.DS) = QOUT(K) / model.surface.BHR1(K, at.DS);
  }
}

/// Nothing is known of the flow beyond a head, so no momentum is carried or diffused there.
void advance_head_face(Model& model, int KT, int I) {
  HydrodynamicVariables& hydro = model.hydro;
  for (const int K : model.grid.face_layers(KT, I)) {
    const double force = hydro.top_shear_stress(K, I) - hydro.bottom_shear_stress(K, I) -
                         hydro.horizontal_pressure_gradient(K, I) + hydro.slope_gravity_term(K, I);
    hydro.U(K, I) = (model.surface.BHR2(K, I) * hydro.U(K, I) + model.time.DLT * force) /
                    model.surface.BHR1(K, I);
  }
}

/// The flow through the right face of segment I, in the layers of the segment `wet`.
double face_flow(const Model& model, int KT, int I, int wet) {
  double flow = 0;
  for (const int K : model.grid.wet_layers(KT, wet)) {
    flow += model.hydro.U(K, I) * model.surface.BHR1(K, I);
  }
  return flow;
}

/// What segment I adds to the flow that passes on: its sources, less what its rising surface keeps.
double column_gain(const Model& model, int KT, int I) {
  double sources = 0;
  for (const int K : model.grid.wet_layers(KT, I)) {
    sources += model.hydro.cell_flow_source_sink(K, I);
  }
  // Water that lifts the surface does not pass on: a cell area growing by 2 m2 over 500 m in 100 s
  // holds back 10 m3/s.
  const double rise = model.geometry.cell_area_1(KT, I) - model.geometry.cell_area_2(KT, I);
  return sources - rise * model.grid.segment_length(I) / model.time.DLT;
}

void record_head_flow(const Model& model, int I, Range layers, BranchEnd& end) {
  for (const int K : layers) end.layer_flow(K) = model.hydro.U(K, I) * model.surface.BHR1(K, I);
}

/// From the bed upward, what a cell loses sideways must sink into it from above.
void compute_vertical_velocities(Model& model, const LoopCursors& at) {
  const PerCell& U = model.hydro.U;
  const PerCell& face_area = model.geometry.right_face_layer_area;
  PerCell& W = model.hydro.W;
  for (const int I : at.segments()) {
    const int bottom = model.grid.segment_bottom_layer(I);
    const Range interfaces{at.KT, bottom - 1};
    double sinking = 0;
    for (const int K : interfaces.reversed()) {
      // Each pass adds the balance of cell K + 1 to what already sinks through its bottom. If the
      // lowest cell loses 12 m3/s to the right and gains 10 from the left without sources, 2 m3/s
      // must come down through its top.
      sinking += face_area(K + 1, I) * U(K + 1, I) - face_area(K + 1, I - 1) * U(K + 1, I - 1) -
                 model.hydro.cell_flow_source_sink(K + 1, I);
      W(K, I) = sinking;
    }
    const double length = model.grid.segment_length(I);
    // The flows become velocities in a separate loop, because the sum above depends on the layer
    // below and this division does not. 2 m3/s through 100 m by 20 m is 0.001 m/s.
    vector_store<layer_vector>(W.slice(I), interfaces, [&](int K) {
      return W(K, I) / (length * model.geometry.layer_bottom_width(K, I));
    });
    W(bottom, I) = 0;
  }
}

}  // namespace

VelocitySolution::VelocitySolution(const Grid& grid)
    : open_(grid.shape), conductance_(grid.shape.layers), systems_{grid.shape} {
  // The blocked cells are read once, here; a later change to them would not reach this solution.
  std::ranges::transform(grid.blocked_cell, open_.begin(),
                         [](bool blocked) { return blocked ? 0.0 : 1.0; });
}

void VelocitySolution::advance_interior_faces(Model& model, const LoopCursors& at) const {
  HydrodynamicVariables& hydro = model.hydro;
  const WaterSurface& surface = model.surface;
  const double DLT = model.time.DLT;
  for (const int I : at.interior_faces()) {
    vector_store<layer_vector>(hydro.U.slice(I), model.grid.face_layers(at.KT, I), [&](int K) {
      const double force =
          hydro.top_shear_stress(K, I) - hydro.bottom_shear_stress(K, I) -
          hydro.vertical_momentum_advection(K, I) + hydro.vertical_momentum_advection(K - 1, I) -
          hydro.horizontal_momentum_advection(K, I) + hydro.horizontal_momentum_diffusion(K, I) -
          hydro.horizontal_pressure_gradient(K, I) + hydro.slope_gravity_term(K, I) +
          hydro.junction_momentum_longitudinal(K, I) / surface.H2(K, I);
      const double flow = surface.BHR2(K, I) * hydro.U(K, I) + DLT * force;
      return open_(K, I) * flow / surface.BHR1(K, I);
    });
  }
}

void VelocitySolution::apply_implicit_viscosity(Model& model, const LoopCursors& at) {
  const CellGeometry& geometry = model.geometry;
  const PerCell& BHR1 = model.surface.BHR1;
  const PerCell& distance = geometry.layer_centre_distance_1;
  const double DLT = model.time.DLT;

  // No viscous exchange passes through the surface. This entry lies outside the layers filled for
  // each face, so setting it once is enough.
  conductance_(at.KT - 1) = 0;
  for (const int I : at.transport_faces()) {
    const Range layers = model.grid.face_layers(at.KT, I);
    vector_loop<layer_vector>(layers, [&](int K) {
      const double widths = BHR1(K, I) / geometry.right_face_layer_thickness(K, I) +
                            geometry.right_face_width(K + 1, I);
      conductance_(K) = model.turbulence.vertical_eddy_viscosity(K, I) * widths /
                        (distance(K, I) + distance(K, I + 1));
    });
    // Each row needs the exchange at its top and bottom, so the first loop must have finished the
    // face. `conductance_` is then reused for the next face.
    vector_loop<layer_vector>(layers, [&](int K) {
      const double per_area = DLT / BHR1(K, I);
      const double above = per_area * conductance_(K - 1);
      const double below = per_area * conductance_(K);
      systems_.lower(K, I) = -above;
      systems_.upper(K, I) = -below;
      // The three coefficients of a row add up to 1: 0.2 above and 0.3 below give -0.2 + 1.5 -
      // 0.3. Equal velocities in neighbouring layers therefore stay as they are.
      systems_.diagonal(K, I) = 1.0 + above + below;
      systems_.rhs(K, I) = model.hydro.U(K, I);
    });
  }
  solve_tridiagonal(systems_, at.transport_faces(), at.KT, model.grid.right_face_bottom_layer,
                    model.hydro.U);
}

/// Shifts all open layers of a face by one velocity, so that it carries `QC`.
void VelocitySolution::correct_face(Model& model, int KT, int I) const {
  PerCell& U = model.hydro.U;
  SegmentFlowCheck& check = model.flow_check;
  const Range layers = model.grid.face_layers(KT, I);
  double flow = 0;
  double area = 0;
  for (const int K : layers) {
    const double open_area = open_(K, I) * model.surface.BHR1(K, I);
    flow += U(K, I) * open_area;
    area += open_area;
  }
  check.Q(I) = flow;
  // The error in percent is that of the flow before the shift. Without any flow the former value
  // stays, as there is nothing to divide by.
  if (flow != 0) check.QERR(I) = (flow - check.QC(I)) / flow * 100.0;

  // A flow of 95 where 100 is wanted, through 50 m2 of open area, shifts each open layer by 0.1
  // m/s. A face with no open area gets no shift and ends with zero velocities.
  const double shift = area > 0 ? (check.QC(I) - flow) / area : 0.0;
  vector_store<layer_vector>(U.slice(I), layers,
                             [&](int K) { return choose(open_(K, I) != 0, U(K, I) + shift, 0.0); });
}

/// Marches from the end whose flow is given: the inflow, or under an upstream head the far end.
void VelocitySolution::correct_flows_by_continuity(Model& model, const LoopCursors& at) const {
  SegmentFlowCheck& check = model.flow_check;
  if (model.branches(at.JB).upstream.head_boundary) {
    // The flow at the far end is taken as it stands and is not corrected, so the upstream head's
    // face, last in the march, takes up what remains.
    check.QC(at.DS) = check.Q(at.DS) = face_flow(model, at.KT, at.DS, at.DS);
    for (const int I : Range{at.CUS - 1, at.DS - 1}.reversed()) {
      // The gain of the column between the two faces is taken off: 30 m3/s leaving and a gain of 4
      // need 26 entering.
      check.QC(I) = check.QC(I + 1) - column_gain(model, at.KT, I + 1);
      correct_face(model, at.KT, I);
    }
  } else {
    check.QC(at.CUS - 1) = check.Q(at.CUS - 1) = face_flow(model, at.KT, at.CUS - 1, at.CUS);
    for (const int I : at.transport_faces()) {
      check.QC(I) = check.QC(I - 1) + column_gain(model, at.KT, I);
      correct_face(model, at.KT, I);
    }
  }
}

void VelocitySolution::compute_branch_velocities(Model& model, const LoopCursors& at,
                                                 JunctionMapping& junctions) {
  Branch& branch = model.branches(at.JB);
  if (branch.upstream.flow_boundary) set_inflow_face(model, at, junctions);
  if (branch.downstream.flow_boundary) set_outflow_face(model, at);
  if (branch.upstream.head_boundary) advance_head_face(model, at.KT, at.CUS - 1);
  if (branch.downstream.head_boundary) advance_head_face(model, at.KT, at.DS);
  advance_interior_faces(model, at);
  if (model.waterbodies(at.JW).turbulence.implicit_vertical_viscosity_on) {
    apply_implicit_viscosity(model, at);
  }
  // The implicit viscosity changes the velocities and so the flow of each face, hence the
  // correction comes after it.
  correct_flows_by_continuity(model, at);

  // The flows at the heads and the vertical velocities are both read from `U`, so they must wait
  // for the corrected values.
  if (branch.upstream.head_boundary) {
    record_head_flow(model, at.CUS - 1, model.grid.wet_layers(at.KT, at.CUS), branch.upstream);
  }
  if (branch.downstream.head_boundary) {
    record_head_flow(model, at.DS, model.grid.wet_layers(at.KT, at.DS), branch.downstream);
  }
  compute_vertical_velocities(model, at);
}

}  // namespace pelmaridon
