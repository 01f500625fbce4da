#pragma once

#include <vector>

#include "model/model.hpp"
#include "support/error.hpp"

namespace pelmaridon {

/// Water boils at 100 deg C under the air's pressure; hotter water in a lake is no water at all.
inline constexpr double boiling_point = 100.0;  ///< [deg C]

/// A state that no water can be in. The computation may have stayed stable up to it; what drove it
/// there is most likely an input in another unit.
class ImpossibleWater : public NumericalError {
 public:
  using NumericalError::NumericalError;
};

/// Holds the water to what water can be: no cell hotter than the boiling point, and no surface
/// standing higher above the top of the grid than the grid of its waterbody is high. Above the
/// grid, the surface cell is held up by walls that the bathymetry does not have; a flood may
/// overtop a grid by a layer or two, but where the water above the top would be deeper than all
/// that the grid holds, the grid no longer describes the water body at all. A surface above the
/// top, but not so far, is warned of as the step is computed.
class PossibleWater {
 public:
  explicit PossibleWater(const Model& model);

  /// Ends the run with ImpossibleWater at the first cell that is not possible.
  void require(const Model& model) const;

 private:
  std::vector<double> grid_heights_;  ///< of each waterbody, from its top to its deepest bed [m]
};

}  // namespace pelmaridon
