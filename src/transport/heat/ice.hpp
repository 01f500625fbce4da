#pragma once

#include "model/loop_cursors.hpp"
#include "transport/heat/atmosphere.hpp"

namespace pelmaridon {

/// How far below 0 deg C the detailed ice computation lets a surface layer this thick [m] cool
/// before the cooling makes its first cover [deg C]: 0.36 in a layer of 1 m, 3.6 in one of 0.1 m.
double supercooling_before_first_ice(double surface_layer_thickness);

/// The growth and decay of ice. The object holds work space only.
class IceCover {
 public:
  explicit IceCover(int segment_count);

  /// Takes the ice of a waterbody through one step. Adds the heat that the water exchanges with it
  /// to `cell_heat_source_sink`, and to the energy budgets what passes the ice's upper surface and
  /// the latent heat of a cover that has widened or narrowed.
  void advance(Model& model, int JW, const Atmosphere& air);

 private:
  void find_surface_temperatures(const Model& model, int JW, const Atmosphere& air);
  template <class HeatLoss>
  void balance_surfaces(int covers, const HeatLoss& heat_loss);

  // The upper surfaces of the covers of a waterbody, numbered in the order of their segments.
  Array<double, 1> temperature_;     ///< [deg C]
  Array<double, 1> radiation_;       ///< absorbed there [W/m2]
  Array<double, 1> freezing_point_;  ///< at the underside [deg C]
  Array<double, 1> conductance_;     ///< between the two [W/m2/K]
  Array<double, 1> wind_speed_;      ///< [m/s]
  Array<double, 1> wind_function_;   ///< [W/m2/mmHg]
};

}  // namespace pelmaridon
