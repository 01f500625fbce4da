#pragma once

#include <string>
#include <vector>

#include "model/loop_cursors.hpp"
#include "model/model.hpp"
#include "support/error.hpp"

namespace pelmaridon {

/// What is wrong with a cell or a surface that no water can be in.
enum class WaterFault {
  not_finite_flow,      ///< a level or a velocity, as an instability of the flow leaves it
  not_finite,           ///< a temperature, concentration or ice thickness
  above_boiling,        ///< liquid water hotter than it boils under the air's pressure
  below_freezing,       ///< liquid water colder than its freezing point allows
  too_salt,             ///< salt water that holds more salt than any brine
  surface_above_grid,   ///< higher above the top of the grid than the grid is high
  surface_overtopping,  ///< above the top of the grid for longer than a flood lasts
};

/// The first value that no water can have, and where.
struct ImpossibleValue {
  WaterFault fault = WaterFault::not_finite;
  int JW = 0;
  int I = 0;
  int K = 0;  ///< 0 for a value of the segment, such as its level
  double value = 0;
};

/// A state that no water can be in. The computation may have stayed stable up to it; what drove it
/// there is most likely an input in another unit.
class ImpossibleWater : public NumericalError {
 public:
  ImpossibleWater(const std::string& message, ImpossibleValue found)
      : NumericalError(message), found_(found) {}

  [[nodiscard]] const ImpossibleValue& found() const { return found_; }

 private:
  ImpossibleValue found_;
};

/// Holds the state to what water can be, at the end of every step, so that a run whose inputs
/// drive it where no water can be ends at the step where it got there, with the day, the cell, the
/// quantity and its value:
/// - every level, velocity, temperature, concentration and ice thickness is a finite number;
/// - liquid water is neither hotter than its boiling point nor colder than its freezing point, for
///   its salinity, by more than the supercooling that the ice computation allows;
/// - the salinity of salt water is no more than a brine can hold;
/// - no surface stands higher above the top of the grid than the grid of its waterbody is high, or
///   above the top at all for longer than a flood lasts. Above the grid, the surface cell is held
///   up by walls that the bathymetry does not have; a flood may overtop a grid by a layer or two
///   for some days, but water that stays above the top for weeks, or stands higher above it than
///   all that the grid holds, is not in the water body that the grid describes.
/// The checks only read the state: a sound run computes the same with them.
class PossibleWater {
 public:
  explicit PossibleWater(const Model& model);

  /// Ends the run with ImpossibleWater at the first value that is not possible.
  void require(const Model& model);

 private:
  void require_surface(const Model& model, const LoopCursors& at);
  /// `supercools`: the waterbody's ice computation lets water cool below its freezing point
  /// before it forms a first cover.
  void require_column(const Model& model, const LoopCursors& at, int I, bool supercools) const;
  void require_salinity(const Model& model, const LoopCursors& at, int I) const;

  std::vector<double> grid_heights_;  ///< of each waterbody, from its top to its deepest bed [m]
  /// Of each waterbody, the day on which its surface rose above the top of its grid, while it
  /// stays there; below the top, a day later than any.
  std::vector<double> overtopped_since_;
  std::vector<char> overtopped_now_;  ///< in the step in hand
};

/// A surface above the top of the grid for longer than this has outlasted any flood that a grid
/// is built for: a reservoir passes its flood over the spillway in days [days].
inline constexpr double longest_overtopping = 10.0;

}  // namespace pelmaridon
