#include "init/grid_geometry.hpp"

#include <algorithm>

#include "init/bottom_layers.hpp"
#include "init/surface_placement.hpp"
#include "model/cell_geometry.hpp"

namespace pelmaridon {
namespace {

/// The thickness of the cells, the distances between their centres and their thickness at the face.
void derive_thicknesses(Model& model, const LoopCursors& at) {
  const PerLayer& height = model.waterbodies(at.JW).waterbody_layer_height;
  const Range segments = model.branches(at.JB).all_segments_and_boundaries();
  const int layers = model.dimensions.layer_count;
  CellGeometry& geometry = model.geometry;
  PerCell& H1 = model.surface.H1;

  for (const int I : segments) {
    for (const int K : one_to(layers)) H1(K, I) = height(K);
    H1(at.KT, I) -= model.surface.Z(I);
    for (const int K : one_to(layers)) {
      geometry.layer_centre_distance_1(K, I) = (H1(K, I) + H1(std::min(K + 1, layers), I)) * 0.5;
    }
  }
  for (const int I : Range{segments.first, at.DS}) {
    for (const int K : one_to(layers - 1)) {
      geometry.right_face_layer_thickness(K, I) =
          model.grid.at_right_face(I, H1(K, I), H1(K, I + 1));
    }
  }
  geometry.right_face_layer_thickness(at.KT, at.DS + 1) = H1(at.KT, at.DS + 1);
}

/// Until the first step has moved the surface, a lowered bottom counts as depth.
void derive_fresh_depths(Model& model, const LoopCursors& at) {
  CellGeometry& geometry = model.geometry;
  const PerCell& H1 = model.surface.H1;
  for (const int I : model.branches(at.JB).all_segments_and_boundaries()) {
    geometry.surface_layer_width(I) = geometry.cell_area_1(at.KT, I) / H1(at.KT, I);
    update_layer_depths(geometry, H1, at.KT, I);
  }
}

/// The depths and the last face as the end of a step leaves them.
void derive_restored_depths(Model& model, const LoopCursors& at) {
  const PerCell& H1 = model.surface.H1;
  for (const int I : model.branches(at.JB).all_segments_and_boundaries()) {
    update_layer_depths(model.geometry, H1, at.KT, I, lowered_bottom_height(model, I));
  }
  model.geometry.right_face_layer_thickness(at.KT, at.DS) = H1(at.KT, at.DS);
}

void derive_cells(Model& model, const LoopCursors& at) {
  const Branch& branch = model.branches(at.JB);
  if (at.CUS > branch.branch_upstream_segment) open_upstream_head(model, at);
  derive_thicknesses(model, at);
  derive_cell_areas(model, at);
  if (model.restarted_after_a_step()) {
    derive_restored_depths(model, at);
  } else {
    derive_fresh_depths(model, at);
  }
  model.waterbodies(at.JW).ELKT = model.grid.layer_top_elevation(at.KT, at.DS) -
                                  model.surface.Z(at.DS) * branch.branch_slope_cosine;
}

/// A dry segment has no surface cell. Until it takes water again it keeps the width of that cell
/// and the thickness of its faces as they were on the day on which it fell dry, and a restart file
/// holds them so; derived anew from the dry column they would differ in every later restart file.
void keep_dry_segments(Model& model, const PerSegment& width, const PerCell& face_thickness) {
  CellGeometry& geometry = model.geometry;
  for (const LoopCursors at : each_branch(model)) {
    for (const int I : Range{model.branches(at.JB).branch_upstream_segment - 1, at.CUS - 2}) {
      geometry.surface_layer_width(I) = width(I);
      for (const int K : one_to(model.dimensions.layer_count)) {
        geometry.right_face_layer_thickness(K, I) = face_thickness(K, I);
      }
    }
  }
}

void count_active_cells(Model& model) {
  int count = 0;
  for (const LoopCursors at : each_branch(model)) {
    for (const int I : at.segments()) count += model.grid.wet_layers(at.KT, I).size();
  }
  RunStatistics& statistics = model.statistics;
  statistics.active_cell_count = statistics.min_active_cells = statistics.max_active_cells = count;
}

}  // namespace

void init_grid_geometry(Model& model) {
  if (!model.options.restart_input_on) {
    for (const int JW : model.waterbodies.numbers()) place_surface(model, JW);
  }
  find_bottom_layers(model);
  find_active_segments(model);

  model.geometry.cell_width = model.geometry.saved_layer_width;
  const PerSegment restored_width = model.geometry.surface_layer_width;
  const PerCell restored_face_thickness = model.geometry.right_face_layer_thickness;
  for (const LoopCursors at : each_branch(model)) derive_cells(model, at);
  if (model.options.restart_input_on) {
    keep_dry_segments(model, restored_width, restored_face_thickness);
    if (!model.geometry.restored_surface_area.empty()) {
      keep_restored_surface_cells(model, restored_width);
    }
  }
  model.surface.H2 = model.surface.H1;
  CellGeometry& geometry = model.geometry;
  if (model.options.restart_input_on) {
    // Above the surface the distances keep the level at which a step last set them, which the
    // surface of today no longer gives: the run goes on with the distances of the file.
    geometry.layer_centre_distance_1 = geometry.layer_centre_distance_2;
  } else {
    geometry.layer_centre_distance_2 = geometry.layer_centre_distance_1;
  }

  count_active_cells(model);
  ++model.grid.revision;
}

}  // namespace pelmaridon
