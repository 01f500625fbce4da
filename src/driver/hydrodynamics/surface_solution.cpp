/*
 * Finds the new water level by putting the momentum balance of each face into the continuity of
 * each column, which leaves one tridiagonal system in `Z` per branch. `integrate_columns` stores
 * the explicit sums of forces, areas over density and old flows; `solve_water_surface` then sets
 * the boundary levels, assembles the system from those sums and solves it. `Z` counts downward, so
 * a net outflow makes it larger. The stored sums serve one solve only and must be built anew
 * before the next.
 */
#include "driver/hydrodynamics/surface_solution.hpp"

#include "support/vector_loop.hpp"

namespace pelmaridon {
namespace {

/// What leaves column I less what enters it; an inflow at a flow boundary is added later.
double column_net_outflow(const Model& model, const LoopCursors& at, int I) {
  const Branch& branch = model.branches(at.JB);
  const PerCell& U = model.hydro.U;
  const PerCell& BHR2 = model.surface.BHR2;
  const bool dam = I == at.DS && branch.downstream.flow_boundary;
  const bool inflow = I == at.CUS && branch.upstream.flow_boundary;

  double sum = 0;
  for (const int K : model.grid.wet_layers(at.KT, I)) {
    const double leaving = dam ? branch.flows.QOUT(K) : U(K, I) * BHR2(K, I);
    // The inflow is left at zero because `solve_water_surface` may still replace `QIN`; `assemble`
    // takes it off afterwards.
    const double entering = inflow ? 0.0 : U(K, I - 1) * BHR2(K, I - 1);
    sum += leaving - entering - model.hydro.cell_flow_source_sink(K, I);
  }
  return sum;
}

/// The flow through the last face of the branch that this one continues.
double continued_flow(const Model& model, const BranchEnd& end) {
  const int KT = model.waterbodies(end.head_waterbody).waterbody_surface_layer;
  double flow = 0;
  for (const int K : model.grid.wet_layers(KT, end.head_segment)) {
    flow += model.hydro.U(K, end.head_segment) * model.surface.BHR2(K, end.head_segment);
  }
  return flow;
}

/// How far the surface of the far segment lies under the top of the boundary segment's layer KT.
double drop_to_far_surface(const Model& model, const BranchEnd& end, int KT, int boundary) {
  const PerCell& top = model.grid.layer_top_elevation;
  const int far = end.current_head_segment;
  const int far_KT = model.waterbodies(end.head_waterbody).waterbody_surface_layer;
  // A positive result means that the far surface is lower. With layer tops at 100 here and 101
  // there, a far `Z` of 1.5 and a cosine of 1, the far surface stands at 99.5 and the drop is 0.5.
  return top(KT, boundary) - top(far_KT, far) +
         model.surface.Z(far) * model.branches(end.head_branch).branch_slope_cosine;
}

/// Sets the surface of a boundary segment, with its elevation and the layer that holds it.
void place_boundary_surface(Model& model, const LoopCursors& at, int I, double Z) {
  const PerCell& top = model.grid.layer_top_elevation;
  const double elevation = top(at.KT, I) - model.branches(at.JB).branch_slope_cosine * Z;
  // The search stops at the first layer whose top is not above the surface, so the surface lies in
  // the one before. With the tops of layers 2 to 5 at 102, 101, 100 and 99, an elevation of 100.5
  // stops at 4 and gives `KTI` = 3. A surface above the top of layer 2 stops at once and is held
  // at 2.
  int under = 2;
  while (under < model.dimensions.layer_count && top(under, I) > elevation) ++under;
  model.surface.Z(I) = Z;
  model.surface.ELWS(I) = elevation;
  model.surface.KTI(I) = std::max(under - 1, 2);
}

void set_upstream_head(Model& model, const LoopCursors& at) {
  const Branch& branch = model.branches(at.JB);
  const Grid& grid = model.grid;
  const int boundary = at.CUS - 1;
  if (branch.upstream.internal_head) {
    const double drop = drop_to_far_surface(model, branch.upstream, at.KT, boundary) +
                        branch.branch_slope_sine * grid.segment_centre_spacing(boundary);
    place_boundary_surface(model, at, boundary, drop / branch.branch_slope_cosine);
  } else if (branch.upstream.external_head) {
    // The given elevation is shifted by the fall of the slope over half a segment: a sine of 0.001
    // and a length of 1000 m raise it by 0.5 m here, and lower it by as much at the downstream
    // end.
    const double level =
        branch.branch_slope_sine * grid.segment_length(at.CUS) * 0.5 + branch.upstream.elevation;
    model.surface.Z(boundary) =
        (grid.layer_top_elevation(at.KT, boundary) - level) / branch.branch_slope_cosine;
  }
}

void set_downstream_head(Model& model, const LoopCursors& at) {
  const Branch& branch = model.branches(at.JB);
  const Grid& grid = model.grid;
  const int boundary = at.DS + 1;
  const double length = grid.segment_length(at.DS);
  if (branch.downstream.internal_head) {
    const double drop = drop_to_far_surface(model, branch.downstream, at.KT, boundary);
    place_boundary_surface(model, at, boundary, drop / branch.branch_slope_cosine);
    // This reads the `KTI` that the placement just above has stored.
    if (model.surface.KTI(boundary) >= grid.segment_bottom_layer(at.DS)) {
      // The far water is too low to hold this branch back: its surface runs on freely.
      place_boundary_surface(model, at, boundary,
                             model.surface.Z(at.DS) - branch.branch_slope * length * 0.5);
    }
  } else if (branch.downstream.external_head) {
    const double level = branch.downstream.elevation - branch.branch_slope_sine * length * 0.5;
    model.surface.Z(boundary) =
        (grid.layer_top_elevation(at.KT, boundary) - level) / branch.branch_slope_cosine;
  }
}

// No level is given at a flow boundary, so it is derived from the solved one. This must follow the
// solution, or the boundary segments would keep a `Z` from the old surface.
void extend_to_flow_boundaries(Model& model, const LoopCursors& at) {
  const Branch& branch = model.branches(at.JB);
  PerSegment& Z = model.surface.Z;
  const int boundary = at.CUS - 1;
  if (branch.branch_upstream_joined_in_line) {
    const Branch& feeder = model.branches(branch.upstream.head_branch);
    Z(boundary) = (drop_to_far_surface(model, branch.upstream, at.KT, boundary) +
                   feeder.branch_slope_sine * model.grid.segment_centre_spacing(boundary)) /
                  feeder.branch_slope_cosine;
  } else if (branch.upstream.flow_boundary) {
    Z(boundary) = Z(at.CUS);
  }
  if (branch.downstream.flow_boundary) Z(at.DS + 1) = Z(at.DS);
}

}  // namespace

SurfaceSolution::SurfaceSolution(GridShape shape)
    : area_over_density_(shape),
      integrated_face_density_(shape),
      integrated_momentum_terms_(shape),
      net_outflow_(shape),
      system_{shape.segments} {}

void SurfaceSolution::integrate_face(const Model& model, const LoopCursors& at, int I) {
  const HydrodynamicVariables& hydro = model.hydro;
  // Vertical advection is left out: its fluxes cancel over the column.
  double density_sum = 0;
  double force = 0;
  const Range open_layers = model.grid.face_layers(at.KT, I);
  for (const int K : open_layers) {
    density_sum += area_over_density_(K, I + 1) + area_over_density_(K, I);
    force += hydro.top_shear_stress(K, I) - hydro.bottom_shear_stress(K, I) -
             hydro.horizontal_momentum_advection(K, I) + hydro.horizontal_momentum_diffusion(K, I) -
             hydro.horizontal_density_gradient(K, I) + hydro.slope_gravity_term(K, I) +
             hydro.junction_momentum_longitudinal(K, I);
  }
  // Gravity counts down to an active segment's own bed, also where the next one is shallower.
  if (I >= at.CUS && model.branches(at.JB).branch_channel_slope_sine != 0) {
    // The open layers of the face are already summed, so the count resumes below them. With KT = 5
    // and the face open down to layer 17, that is 13 layers, and the loop starts at 18.
    for (const int K : model.grid.wet_layers(at.KT + open_layers.size(), I)) {
      force += hydro.slope_gravity_term(K, I);
    }
  }
  integrated_face_density_(I) = density_sum;
  integrated_momentum_terms_(I) = force;
}

void SurfaceSolution::integrate_columns(const Model& model, const LoopCursors& at) {
  for (const int I : at.transport_segments()) {
    vector_loop<layer_vector>(model.grid.wet_layers(at.KT, I), [&](int K) {
      area_over_density_(K, I) = model.geometry.cell_area_2(K, I) / model.hydro.RHO(K, I);
    });
  }
  // The surface does not drive the flow through a flow boundary.
  for (const int I : {at.CUS - 1, at.DS}) {
    // `transport_faces` then fills in whichever of these two faces it includes; the other keeps
    // its zero, which also makes its coupling in `assemble` vanish.
    integrated_face_density_(I) = integrated_momentum_terms_(I) = 0;
  }
  for (const int I : at.transport_faces()) integrate_face(model, at, I);
  for (const int I : at.segments()) net_outflow_(I) = column_net_outflow(model, at, I);
}

void SurfaceSolution::assemble(const Model& model, const LoopCursors& at) {
  const Branch& branch = model.branches(at.JB);
  const Grid& grid = model.grid;
  const PerCell& RHO = model.hydro.RHO;
  const PerSegment& Z = model.surface.Z;
  const int KT = at.KT;
  const double DLT = model.time.DLT;
  // One factor of DLT turns the surface slope into a change of flow, the other turns that flow
  // into a volume. The half belongs to the face density sum, which adds both sides rather than
  // averaging them.
  const double stiffness = 0.5 * gravity_acceleration * branch.branch_slope_cosine * DLT * DLT;
  const auto coupling = [&](int I) {
    return stiffness * integrated_face_density_(I) / grid.segment_centre_spacing(I);
  };

  // This alters the stored outflow, so a second assembly without a fresh `integrate_columns` would
  // count the inflow twice.
  if (branch.upstream.flow_boundary) net_outflow_(at.CUS) -= branch.flows.QIN;
  for (const int I : at.segments()) {
    const double surface_area = grid.segment_length(I) * model.geometry.cell_width(KT, I);
    const double force = integrated_momentum_terms_(I) - integrated_momentum_terms_(I - 1);
    system_.lower(I) = -RHO(KT, I - 1) * coupling(I - 1);
    system_.upper(I) = -RHO(KT, I + 1) * coupling(I);
    // What a face takes from one column it gives to the next: the coupling terms in the column of
    // the matrix for `Z(I)` cancel and leave the surface area. That keeps the volume in balance
    // and the diagonal dominant, so the system can be solved without pivoting.
    system_.diagonal(I) = RHO(KT, I) * (coupling(I) + coupling(I - 1)) + surface_area;
    // With no forces and no coupling, a net outflow of 5 m3/s over 10 s from a surface of 10000 m2
    // gives 50 / 10000, so `Z` grows by 0.005 m.
    system_.rhs(I) = (force * DLT + net_outflow_(I)) * DLT + surface_area * Z(I);
  }
  // The level beyond a head is known, so its term moves to the right-hand side: a coefficient of
  // -200 and a `Z` of 1.5 add 300.
  if (branch.upstream.head_boundary) system_.rhs(at.CUS) -= system_.lower(at.CUS) * Z(at.CUS - 1);
  if (branch.downstream.head_boundary) system_.rhs(at.DS) -= system_.upper(at.DS) * Z(at.DS + 1);
}

void SurfaceSolution::solve_water_surface(Model& model, const LoopCursors& at) {
  Branch& branch = model.branches(at.JB);
  if (branch.branch_upstream_joined && !branch.branch_fed_by_branch_outflow) {
    branch.flows.QIN = continued_flow(model, branch.upstream);
  }
  // Both heads must be placed before the assembly reads them, and while `Z` in the active segments
  // is still the old one, which the assembly needs as its starting level.
  set_upstream_head(model, at);
  set_downstream_head(model, at);
  assemble(model, at);
  solve_tridiagonal(system_, at.segments(), model.surface.Z);
  extend_to_flow_boundaries(model, at);
}

}  // namespace pelmaridon
