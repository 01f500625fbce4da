/*
 * Turns layer widths and the water level into the extents, areas, volumes and depths of a branch's
 * cells. Layers are numbered downward, so the smaller of two bottom layers is the shallower. A
 * branch is derived column by column: the whole layers, then the surface cell in layer KT, which
 * follows `Z` and `KTI`, and last the right faces, which combine finished columns. Restored
 * surface cells go on top of that result, since deriving again would overwrite them.
 */
#include "model/cell_geometry.hpp"

#include <algorithm>

namespace pelmaridon {
namespace {

/// The wet part of layer `KTI` and the whole layers under it, down to KT.
double rectangular_surface_area(const Model& model, const LoopCursors& at, int I) {
  const CellGeometry& geometry = model.geometry;
  const PerLayer& height = model.waterbodies(at.JW).waterbody_layer_height;
  const double Z = model.surface.Z(I);
  const int KTI = model.surface.KTI(I);
  if (KTI == at.KT || KTI >= model.grid.segment_bottom_layer(I)) {
    return geometry.geometry_width(at.KT, I) * (height(at.KT) - Z);
  }

  const PerCell& top = model.grid.layer_top_elevation;
  const double cosine = model.branches(at.JB).branch_slope_cosine;
  // `Z` counts downward from the top of KT, so it is negative when the water stands in a higher
  // layer. With KT = 5, KTI = 3, a layer 4 of 1 m, no slope and `Z` = -1.4, layer 3 is wet over -1
  // + 1.4 = 0.4 m.
  const double wet_height = (top(at.KT, I) - top(KTI + 1, I)) / cosine - Z;
  double area = geometry.geometry_width(KTI, I) * wet_height;
  for (const int K : Range{KTI + 1, at.KT}) area += geometry.saved_geometry_width(K, I) * height(K);
  return area;
}

/// The bottom width and the area of every whole layer of segment I.
void derive_layer_areas(CellGeometry& geometry, const Waterbody& waterbody, int bed, int I) {
  const PerLayer& height = waterbody.waterbody_layer_height;
  const ConstColumn width = geometry.geometry_width.slice(I);
  const Column bottom_width = geometry.layer_bottom_width.slice(I);
  const Column area = geometry.layer_area.slice(I);
  const int lowest = geometry.shape.layers - 1;

  for (const int K : one_to(lowest)) {
    // Widths hold at mid-layer, so the interface lies this share of the way to the next centre:
    // widths 10 and 6 with heights 1 and 3 give 10 - 4 * 0.25 = 9.
    const double share = height(K) / (height(K) + height(K + 1));
    bottom_width(K) = width(K) - (width(K) - width(K + 1)) * share;
    area(K) = width(K) * height(K);
  }
  if (waterbody.trapezoidal_layers) {
    bottom_width(bed) = 0.5 * width(bed);
    // Two trapezoids, each half a layer high, meet at the middle width. Layer 1 has no interface
    // above it and keeps its rectangle. The bottom widths must be complete, as each area also
    // reads the one above.
    for (const int K : Range{2, lowest}) {
      area(K) = height(K) * 0.25 * (bottom_width(K - 1) + 2.0 * width(K) + bottom_width(K));
    }
  }
  // The loops stop one layer short because they read K + 1; the faces read this last layer too.
  area(lowest + 1) = area(lowest);
}

void derive_column(Model& model, const LoopCursors& at, int I) {
  const Waterbody& waterbody = model.waterbodies(at.JW);
  CellGeometry& geometry = model.geometry;
  derive_layer_areas(geometry, waterbody, model.grid.initial_bottom_layer(I), I);

  for (const int K : one_to(geometry.shape.layers - 1)) {
    geometry.cell_area_1(K, I) = geometry.cell_area_2(K, I) = geometry.layer_area(K, I);
    geometry.cell_volume(K, I) = geometry.geometry_width(K, I) *
                                 waterbody.waterbody_layer_height(K) * model.grid.segment_length(I);
  }
  // Under the bed `cell_width` stays 0, which is how the bottom cell finds its exposed bed.
  for (const int K : model.grid.wet_layers(at.KT, I)) {
    geometry.cell_width(K, I) = geometry.geometry_width(K, I);
  }
  // Replaces the whole-layer values just given to layer KT, so it has to come after both loops. It
  // writes the first time level only, hence the copy that follows.
  update_surface_cell(model, at, I);
  geometry.cell_area_2(at.KT, I) = geometry.cell_area_1(at.KT, I);
}

void derive_right_face(Model& model, int I) {
  CellGeometry& geometry = model.geometry;
  for (const int K : one_to(geometry.shape.layers)) {
    const auto at_face = [&](const PerCell& field) {
      return model.grid.at_right_face(I, field(K, I), field(K, I + 1));
    };
    geometry.right_face_width(K, I) = at_face(geometry.geometry_width);
    geometry.right_face_layer_area(K, I) = at_face(geometry.layer_area);
    model.surface.BHR1(K, I) = model.surface.BHR2(K, I) = at_face(geometry.cell_area_1);
  }
}

/// The downstream boundary segment has no neighbour on its right, so its face is like itself.
void derive_outer_face(Model& model, int KT, int I) {
  CellGeometry& geometry = model.geometry;
  for (const int K : one_to(geometry.shape.layers - 1)) {
    geometry.right_face_width(K, I) = geometry.geometry_width(K, I);
    geometry.right_face_layer_area(K, I) = geometry.layer_area(K, I);
  }
  model.surface.BHR1(KT, I) = model.surface.BHR2(KT, I) = geometry.cell_area_1(KT, I);
}

}  // namespace

int first_active_segment(const Grid& grid, const Branch& branch, int KT) {
  const int layers_needed = std::max(branch.branch_minimum_layers, 1);
  // Going up from the downstream end, the first segment that is too shallow ends the search, so
  // deeper ones beyond it stay inactive as well: in a branch from 2 to 10 with a shallow segment
  // 5, the result is 6 even if 3 is deep.
  for (const int I : branch.all_segments().reversed()) {
    if (grid.wet_layers(KT, I).size() < layers_needed) return I + 1;
  }
  return branch.branch_upstream_segment;
}

void update_face_bottoms(Grid& grid, const Branch& branch) {
  const int DS = branch.branch_downstream_segment;
  for (const int I : Range{branch.branch_upstream_segment - 1, DS}) {
    grid.right_face_bottom_layer(I) =
        std::min(grid.segment_bottom_layer(I), grid.segment_bottom_layer(I + 1));
  }
  grid.right_face_bottom_layer(DS + 1) = grid.right_face_bottom_layer(DS);
}

int internal_head_bottom(const Grid& grid, const LoopCursors& at, const BranchEnd& end, int I) {
  const int own_bottom = grid.segment_bottom_layer(I);
  // At the start of a run the current segment is not yet known.
  const int head = std::max(end.head_segment, end.current_head_segment);
  const int head_bottom = grid.segment_bottom_layer(head);
  if (end.head_waterbody == at.JW) return std::min(head_bottom, own_bottom);

  const double head_bed = grid.layer_top_elevation(head_bottom, head);
  // Layers of different waterbodies are matched by elevation: with the top of the head's bottom
  // layer at 100.5 m and own tops at 102, 101 and 100 m, the third layer is the answer.
  for (const int K : grid.wet_layers(at.KT, I)) {
    if (head_bed >= grid.layer_top_elevation(K, I)) return K;
  }
  return own_bottom;
}

void open_upstream_head(Model& model, const LoopCursors& at) {
  const BranchEnd& end = model.branches(at.JB).upstream;
  if (!end.external_head && !end.internal_head) return;
  Grid& grid = model.grid;
  const int bottom = end.external_head ? grid.segment_bottom_layer(at.CUS)
                                       : internal_head_bottom(grid, at, end, at.CUS);
  grid.segment_bottom_layer(at.CUS - 1) = grid.right_face_bottom_layer(at.CUS - 1) = bottom;
}

void update_current_head_segments(List<Branch>& branches) {
  for (Branch& branch : branches) {
    for (BranchEnd* end : {&branch.upstream, &branch.downstream}) {
      // Worked out from the fixed `head_segment` each time, so a connection returns once its
      // segment is wet again: segment 4 maps to 6 while `CUS` is 6, and to 4 when `CUS` is 3.
      // `CUS` must be current in every branch met here.
      end->current_head_segment = end->head_branch > 0
                                      ? branches(end->head_branch).wet_segment(end->head_segment)
                                      : end->head_segment;
    }
  }
}

void borrow_layers(Model& model, int KT, int I) {
  // A reference, so the loop lowers the grid's own bottom: from 7 to a KT of 9 it marks layers 8
  // and 9. `real_bottom_layer` recognises them by exactly this width.
  int& bottom = model.grid.segment_bottom_layer(I);
  while (bottom < KT) model.geometry.saved_geometry_width(++bottom, I) = lowered_bottom_width;
}

AreaAndWidth surface_cell(const Model& model, const LoopCursors& at, int I) {
  if (model.waterbodies(at.JW).trapezoidal_layers) {
    const PerCell& top = model.grid.layer_top_elevation;
    return area_between_elevations(model, at.JW, I, top(at.KT, I) - model.surface.Z(I),
                                   top(at.KT + 1, I));
  }
  return {rectangular_surface_area(model, at, I),
          model.geometry.geometry_width(model.surface.KTI(I), I)};
}

void update_surface_cell(Model& model, const LoopCursors& at, int I) {
  const int KT = at.KT;
  PerCell& H1 = model.surface.H1;
  CellGeometry& geometry = model.geometry;
  const AreaAndWidth cell = surface_cell(model, at, I);

  H1(KT, I) = model.waterbodies(at.JW).waterbody_layer_height(KT) - model.surface.Z(I);
  geometry.layer_centre_distance_1(KT, I) = 0.5 * (H1(KT, I) + H1(KT + 1, I));
  geometry.cell_area_1(KT, I) = cell.area;
  geometry.cell_width(KT, I) = cell.width;
  // The borrowed height holds next to no area and would dilute the mean width: 120 m2 over 4 m, of
  // which 1 m is borrowed, gives 40 m and not 30.
  geometry.surface_layer_width(I) = cell.area / (H1(KT, I) - lowered_bottom_height(model, I));
  geometry.cell_volume(KT, I) = cell.area * model.grid.segment_length(I);
}

void update_layer_depths(CellGeometry& geometry, const PerCell& thickness, int KT, int I,
                         double lowered_height) {
  const ConstColumn H = thickness.slice(I);
  const Column bottom = geometry.layer_bottom_depth.slice(I);
  const Column middle = geometry.layer_middle_depth.slice(I);
  // Water no deeper than the lowered height keeps its full thickness, so that the depth does not
  // fall to zero or below.
  double to_bottom = bottom(KT) = H(KT) > lowered_height ? H(KT) - lowered_height : H(KT);
  double to_middle = middle(KT) = 0.5 * to_bottom;
  for (const int K : Range{KT + 1, geometry.shape.layers}) {
    to_bottom += H(K);
    // From one middle to the next is half of each layer: thicknesses 2, 1 and 1 give middles at 1,
    // 2.5 and 3.5.
    to_middle += (H(K - 1) + H(K)) * 0.5;
    bottom(K) = to_bottom;
    middle(K) = to_middle;
  }
}

void derive_cell_areas(Model& model, const LoopCursors& at) {
  const Range segments = model.branches(at.JB).all_segments_and_boundaries();
  // All columns come before any face, since a face also reads the column on its right.
  for (const int I : segments) derive_column(model, at, I);
  for (const int I : Range{segments.first, at.DS}) derive_right_face(model, I);
  derive_outer_face(model, at.KT, at.DS + 1);
}

void derive_boundary_areas(Model& model, const LoopCursors& at, int boundary) {
  derive_column(model, at, boundary);
  // The upstream boundary owns the face towards the branch; for the downstream one that face
  // belongs to `DS`.
  derive_right_face(model, std::min(boundary, at.DS));
  if (boundary > at.DS) derive_outer_face(model, at.KT, boundary);
}

void keep_restored_surface_cells(Model& model, const PerSegment& width) {
  const PerSegment& area = model.geometry.restored_surface_area;
  CellGeometry& geometry = model.geometry;
  WaterSurface& surface = model.surface;
  for (const LoopCursors at : each_branch(model)) {
    if (!model.waterbodies(at.JW).waterbody_layer_changed) continue;
    const Range cells = model.branches(at.JB).all_segments_and_boundaries();
    for (const int I : cells) {
      geometry.cell_area_1(at.KT, I) = geometry.cell_area_2(at.KT, I) = area(I);
      geometry.cell_volume(at.KT, I) = area(I) * model.grid.segment_length(I);
      geometry.surface_layer_width(I) = width(I);
    }
    // Faces are rebuilt from the restored areas, as those derived earlier came from the level.
    for (const int I : Range{cells.first, at.DS}) {
      surface.BHR1(at.KT, I) = surface.BHR2(at.KT, I) =
          model.grid.at_right_face(I, area(I), area(I + 1));
    }
    surface.BHR1(at.KT, at.DS + 1) = surface.BHR2(at.KT, at.DS + 1) = area(at.DS + 1);
  }
}

}  // namespace pelmaridon
