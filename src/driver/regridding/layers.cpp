/*
 * Rebuilds the cells of a branch after its surface layer has moved by one, so that geometry,
 * water, constituents, plants and head records fit the new layering. Both directions first walk
 * over the segments with their boundaries, doing the geometry before the contents, and then work
 * on the faces, which need the finished cells on both sides. Z is measured downwards from the top
 * of layer KT, hence it shifts by one layer height with each change. The head records come after
 * the faces, whose new areas the split needs.
 */
#include "driver/regridding/layers.hpp"

#include <algorithm>

#include "driver/regridding/attached_plants.hpp"
#include "driver/regridding/cell_contents.hpp"
#include "driver/regridding/head_records.hpp"
#include "model/cell_geometry.hpp"
#include "model/cross_section.hpp"

namespace pelmaridon {
namespace {

/// Derives what follows from the thickness and the area of the surface cell.
void complete_surface_cell(Model& model, int KT, int I) {
  CellGeometry& geometry = model.geometry;
  const PerCell& H1 = model.surface.H1;
  geometry.layer_centre_distance_1(KT, I) = 0.5 * (H1(KT, I) + H1(KT + 1, I));
  geometry.cell_volume(KT, I) = geometry.cell_area_1(KT, I) * model.grid.segment_length(I);
  // Mean width over the wet thickness: an area of 60 and a thickness of 1.5 give 40.
  geometry.surface_layer_width(I) = geometry.cell_area_1(KT, I) / H1(KT, I);
  geometry.cell_width(KT, I) = geometry.geometry_width(model.surface.KTI(I), I);
}

/// The two cells share exactly the area of the old one.
void split_geometry(Model& model, const LoopCursors& at, int I) {
  const Waterbody& waterbody = model.waterbodies(at.JW);
  const PerLayer& height = waterbody.waterbody_layer_height;
  PerCell& area = model.geometry.cell_area_1;
  const int KT = at.KT;
  // Read now, since make_whole_cell overwrites this row. Without trapezoidal layers the new
  // surface cell gets the remainder, so an old area of 100 and a whole cell of 70 leave 30.
  const double old_area = area(KT + 1, I);

  // With a height of 1, Z = -0.9 becomes 0.1 and the new surface cell is 0.9 thick.
  model.surface.Z(I) += height(KT);
  model.surface.H1(KT, I) = height(KT) - model.surface.Z(I);
  make_whole_cell(model, at.JW, KT + 1, I);
  area(KT, I) =
      waterbody.trapezoidal_layers ? surface_cell(model, at, I).area : old_area - area(KT + 1, I);
  complete_surface_cell(model, KT, I);
  update_layer_depths(model.geometry, model.surface.H1, KT, I);
}

void merge_geometry(Model& model, const LoopCursors& at, int I) {
  const Waterbody& waterbody = model.waterbodies(at.JW);
  const PerLayer& height = waterbody.waterbody_layer_height;
  PerCell& area = model.geometry.cell_area_1;
  const int KT = at.KT;
  // A bed above the new surface layer means there is no lower cell to add. The value is taken here
  // because the row is overwritten below.
  const double lower_area = model.grid.segment_bottom_layer(I) < KT ? 0.0 : area(KT, I);

  // A height of 1 for both layers turns Z = 0.7 into -0.3, so the surface cell is 1.3 thick and
  // reaches above its own layer.
  model.surface.Z(I) -= height(KT - 1);
  model.surface.H1(KT, I) = height(KT) - model.surface.Z(I);
  area(KT, I) =
      waterbody.trapezoidal_layers ? surface_cell(model, at, I).area : area(KT - 1, I) + lower_area;
  // Must wait until the old surface area in row KT - 1 has been added above.
  make_whole_cell(model, at.JW, KT - 1, I);
  complete_surface_cell(model, KT, I);
  update_layer_depths(model.geometry, model.surface.H1, KT, I);
}

void split_contents(Model& model, const LoopCursors& at, int I) {
  const int KT = at.KT;
  copy_water(model, {KT + 1, I}, {KT, I});
  SedimentCompartment& sediment = model.sediment;
  for (PerCell* store : {&sediment.SED, &sediment.SEDP, &sediment.SEDN, &sediment.SEDC,
                         &sediment.sediment_decay_rate}) {
    (*store)(KT, I) = (*store)(KT + 1, I);
  }
  ConstituentField& kinetic = model.constituents.kinetic_source_sink;
  std::ranges::copy(kinetic.cell(KT + 1, I), kinetic.cell(KT, I).begin());
  move_flux_records(model, at.JW, KT + 1, KT, I);
  // A boundary segment may show water under its own bed, which has yet to reach the other branch.
  if (KT < model.grid.initial_bottom_layer(I) || !at.segments().contains(I)) return;

  // The old surface layer lay under the bed, so all of the water has moved up.
  ConstituentField& external = model.constituents.external_source_sink;
  // Swapped, not copied: these sources are amounts for the cell, and a copy would book them twice.
  std::ranges::swap_ranges(external.cell(KT + 1, I), external.cell(KT, I));
  clear_constituents(model.constituents, KT + 1, I);
}

void merge_contents(Model& model, const LoopCursors& at, int I) {
  const int KT = at.KT;
  const bool under_bed = model.grid.segment_bottom_layer(I) < KT;
  // Already the area of the merged cell, because merge_geometry runs first; less the whole lower
  // layer, it leaves the share of the upper water. With areas 10 and 6, values of 20 above and 10
  // below mix to 14.
  const double area = model.geometry.cell_area_1(KT, I);
  const double lower_area = model.geometry.layer_area(KT, I);
  const auto mix = [&](double upper, double& lower) {
    lower = under_bed ? upper : ((area - lower_area) * upper + lower * lower_area) / area;
  };

  PerCell& U = model.hydro.U;
  const double upper_face = model.surface.BHR1(KT - 1, I);
  const double lower_face = model.geometry.right_face_layer_area(KT, I);
  // Weighting by face area keeps the flow through the two faces. BHR1 still holds the old surface
  // face here, as the faces are interpolated after the loop over segments.
  const double flow = U(KT - 1, I) * upper_face + U(KT, I) * lower_face;
  U(KT, I) = under_bed ? U(KT - 1, I) : flow / (upper_face + lower_face);

  mix(model.heat.T1(KT - 1, I), model.heat.T1(KT, I));
  ConstituentState& state = model.constituents;
  for (const int c : state.active_constituent_list) {
    mix(state.solved_concentration(KT - 1, I, c), state.solved_concentration(KT, I, c));
    mix(state.kinetic_source_sink(KT - 1, I, c), state.kinetic_source_sink(KT, I, c));
    state.external_source_sink(KT, I, c) += state.external_source_sink(KT - 1, I, c);
    if (under_bed) {
      state.constituent_concentration(KT, I, c) = state.constituent_concentration(KT - 1, I, c);
    }
  }
  move_flux_records(model, at.JW, KT - 1, KT, I);
  clear_constituents(state, KT - 1, I);
  clear_motion(model, KT - 1, I);
}

/// The velocity through the new interface, from the continuity of the cell under it.
double new_interface_velocity(const Model& model, int KT, int I) {
  // The flag still describes the grid before the split, since finish_branch renews it later; such
  // a segment had just one layer.
  if (model.grid.single_layer_segment(I)) return 0;
  const HydrodynamicVariables& hydro = model.hydro;
  const PerCell& BHR1 = model.surface.BHR1;
  const PerCell& area = model.geometry.cell_area_1;
  const PerCell& width = model.geometry.layer_bottom_width;
  const int K = KT + 1;
  const double leaving = BHR1(K, I) * hydro.U(K, I) - BHR1(K, I - 1) * hydro.U(K, I - 1);
  // The source was given for the old surface cell, so the lower cell takes its share by area.
  const double source = hydro.cell_flow_source_sink(K, I) * area(K, I) / (area(K, I) + area(KT, I));
  // For example, no flow through the lower interface, 5 leaving, a source of 1, a length of 100
  // and a width of 10 give 4 / 100 / 10 = 0.004.
  return (hydro.W(K, I) * width(K, I) + (leaving - source) / model.grid.segment_length(I)) /
         width(KT, I);
}

}  // namespace

void interpolate_faces(Model& model, Range layers, Range faces) {
  const PerCell& H1 = model.surface.H1;
  const PerCell& area = model.geometry.cell_area_1;
  for (const int I : faces) {
    for (const int K : layers) {
      model.geometry.right_face_layer_thickness(K, I) =
          model.grid.at_right_face(I, H1(K, I), H1(K, I + 1));
      model.surface.BHR1(K, I) = model.grid.at_right_face(I, area(K, I), area(K, I + 1));
    }
  }
}

/// The face past the branch's end has the last cell's own thickness and area, as the surface update
/// of every step leaves it; the rows of the old surface layer would otherwise stay there.
void close_end_face(Model& model, const LoopCursors& at) {
  const int I = at.DS + 1;
  model.geometry.right_face_layer_thickness(at.KT, I) = model.surface.H1(at.KT, I);
  model.surface.BHR1(at.KT, I) = model.geometry.cell_area_1(at.KT, I);
}

void split_surface_cells(Model& model, const LoopCursors& at) {
  const int KT = at.KT;
  const Range faces{at.CUS - 1, at.DS};
  for (const int I : at.segments_and_boundaries()) {
    split_geometry(model, at, I);
    split_contents(model, at, I);
    split_epiphyton(model, KT, I);
  }
  interpolate_faces(model, {KT, KT + 1}, faces);
  close_end_face(model, at);
  for (const int I : faces) model.hydro.U(KT, I) = model.hydro.U(KT + 1, I);
  for (const int I : at.segments()) {
    model.hydro.W(KT, I) = new_interface_velocity(model, KT, I);
    split_macrophytes(model, at, I);
  }

  Branch& branch = model.branches(at.JB);
  split_head_records(model, branch.upstream, KT, at.CUS - 1);
  split_head_records(model, branch.downstream, KT, at.DS);
  for (const int I : at.interior_faces()) open_to_dispersion(model, at.JW, KT, I);
  for (const int I : at.transport_faces()) start_calm(model, KT, I);
}

void merge_surface_cells(Model& model, const LoopCursors& at) {
  const int KT = at.KT;
  for (const int I : at.segments_and_boundaries()) {
    merge_geometry(model, at, I);
    merge_contents(model, at, I);
    merge_epiphyton(model, KT, I);
  }
  for (const int I : at.segments()) merge_macrophytes(model, at, I);
  interpolate_faces(model, {KT - 1, KT}, {at.CUS - 1, at.DS});
  close_end_face(model, at);

  Branch& branch = model.branches(at.JB);
  merge_head_records(model, branch.upstream, KT);
  merge_head_records(model, branch.downstream, KT);
}

}  // namespace pelmaridon
