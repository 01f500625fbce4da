#pragma once

#include "model/model.hpp"

namespace pelmaridon {

/// Sets `layer_top_elevation` in a waterbody. Where branches slope, each is hung on one that is
/// already placed, beginning with the branch at whose end `bottom_elevation` lies; a branch that
/// cannot be reached that way is an input error.
void lay_out_layer_elevations(Model& model, int JW);

}  // namespace pelmaridon
