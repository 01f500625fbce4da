#pragma once

// What follows from the widths and the water level: the extent of a branch and the areas, volumes
// and depths of its cells. The start of a run, the moving surface and the plants all use these.

#include "model/cross_section.hpp"
#include "model/loop_cursors.hpp"

namespace pelmaridon {

/// The segment after the last one that has too few layers from KT down. It lies beyond the branch
/// when even the last segment has too few.
int first_active_segment(const Grid& grid, const Branch& branch, int KT);

/// Opens every right face of the branch down to the shallower of its two segments.
void update_face_bottoms(Grid& grid, const Branch& branch);

/// The lowest layer of segment I, at an internal head, that the other branch's segment reaches.
int internal_head_bottom(const Grid& grid, const LoopCursors& at, const BranchEnd& end, int I);

/// At an upstream head, gives segment `CUS` - 1 and its right face the layers that the head
/// reaches.
void open_upstream_head(Model& model, const LoopCursors& at);

/// Moves every connection to a dry segment to the first active one of that branch, and back.
void update_current_head_segments(List<Branch>& branches);

/// Lowers the bottom of segment I to layer KT, where its bed lies above that: the layers between
/// join it with next to no width.
void borrow_layers(Model& model, int KT, int I);

/// The lowest layer of segment I that has not been borrowed.
inline int real_bottom_layer(const Model& model, int I) {
  const int bed = model.grid.initial_bottom_layer(I);
  const int bottom = model.grid.segment_bottom_layer(I);
  // A boundary segment at a head may also reach under its bed, but with real widths.
  const bool borrowed =
      bed < bottom && model.geometry.saved_geometry_width(bottom, I) == lowered_bottom_width;
  return borrowed ? bed : bottom;
}

/// The height of the layers that segment I has borrowed; 0 for none [m].
inline double lowered_bottom_height(const Model& model, int I) {
  const PerCell& top = model.grid.layer_top_elevation;
  return top(real_bottom_layer(model, I) + 1, I) - top(model.grid.segment_bottom_layer(I) + 1, I);
}

/// The area of the surface cell and its width at the surface, from `Z` and `KTI`.
AreaAndWidth surface_cell(const Model& model, const LoopCursors& at, int I);

/// Brings the surface cell to the new level, from `Z` and `KTI`: `H1`, `layer_centre_distance_1`,
/// `cell_area_1`, `cell_width`, `surface_layer_width` and `cell_volume`.
void update_surface_cell(Model& model, const LoopCursors& at, int I);

/// The depths of the middle and the bottom of every layer from KT down. A `lowered_height` [m]
/// under the bed does not count, as long as the water stands above it.
void update_layer_depths(CellGeometry& geometry, const PerCell& thickness, int KT, int I,
                         double lowered_height = 0);

/// Derives all widths, areas and volumes of a branch's cells and faces from `geometry_width`, for
/// both time levels. Only between steps, when the two levels agree.
void derive_cell_areas(Model& model, const LoopCursors& at);

/// The same for one of its two boundary segments, and the face that this turns to the branch.
void derive_boundary_areas(Model& model, const LoopCursors& at, int boundary);

/// A layer added or removed in the last step split or merged the surface cells, which keep the
/// areas that this gave them until the next step brings them to the new level: derived from the
/// level they would differ in the last bits. Puts back those that a restart file gave
/// (`restored_surface_area`) in the waterbodies that changed, with the faces and volumes that
/// follow from them, and the surface widths `width`.
void keep_restored_surface_cells(Model& model, const PerSegment& width);

}  // namespace pelmaridon
