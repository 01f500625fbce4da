#pragma once

#include <functional>

#include "kinetics/kinetics.hpp"
#include "model/model.hpp"
#include "support/error.hpp"
#include "support/record.hpp"

namespace pelmaridon {

/// Takes the lines that tell the snapshot file of waterbody JW about a change of the grid.
using GridChangeLog = std::function<void(int JW, const Record& lines)>;

/// A branch whose every segment has run dry: the water went out of it, which the step was stable
/// enough to compute.
class DriedBranch : public NumericalError {
 public:
  using NumericalError::NumericalError;
};

/// Lets the grid follow the water level. A waterbody gains a layer when all of its surface stands
/// well into the layer above, and loses one when any of it has sunk well into the surface layer;
/// segments that are then deep enough join their branch, and those too shallow leave it. A branch
/// left without segments ends the run. Says whether anything has changed.
bool adjust_layers_and_segments(Model& model, Kinetics& kinetics, const GridChangeLog& log);

}  // namespace pelmaridon
