#pragma once

#include "model/model.hpp"

namespace pelmaridon {

/// The last layer of the run of positive widths that starts in layer 2; 1 when there is none.
int bed_layer(ConstColumn width);

/// Finds the bottom layer of every segment from the widths of the bathymetry, and completes those
/// widths above the grid, under the bed and in the boundary segments. The surface layers must be
/// known.
void find_bottom_layers(Model& model);

/// Finds the segments that hold water: sloping branches lower their bottoms to the surface layer,
/// the others begin where they are deep enough. A branch without any is an input error.
void find_active_segments(Model& model);

}  // namespace pelmaridon
