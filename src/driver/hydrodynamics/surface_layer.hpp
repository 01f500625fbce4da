#pragma once

#include "model/loop_cursors.hpp"

namespace pelmaridon {

/// Brings the surface cells and their faces to the new level. `Z` was solved at the old surface
/// width, so it is first corrected for the widths that the surface has really passed.
void update_surface_layer(Model& model, const LoopCursors& at);

/// The thickness of the surface cell at the right face of segment I, without the layers that this
/// segment has borrowed from under its bed [m].
double surface_face_thickness(const Model& model, int KT, int I);

/// What follows the surface but is read by no attempt at a step, and so can wait until one is
/// accepted: the depths of the layers, and the plants of the highest wet bed. `former_KTI` is `KTI`
/// at the start of the step.
void accept_surface(Model& model, const SegmentArray<int>& former_KTI);

}  // namespace pelmaridon
