#pragma once

// The cells of a branch when its surface layer moves by one. `at.KT` is the new surface layer.

#include "model/loop_cursors.hpp"

namespace pelmaridon {

/// Divides each surface cell into a whole cell and a new surface cell above it, both with the water
/// of the old one.
void split_surface_cells(Model& model, const LoopCursors& at);

/// Mixes each surface cell with the cell under it.
void merge_surface_cells(Model& model, const LoopCursors& at);

/// Interpolates the thickness and the area of the faces in some layers from the cells beside them.
void interpolate_faces(Model& model, Range layers, Range faces);

}  // namespace pelmaridon
