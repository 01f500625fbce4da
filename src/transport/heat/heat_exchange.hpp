#pragma once

#include "model/model.hpp"
#include "transport/heat/ice.hpp"

namespace pelmaridon {

/// The heat that passes between the water and the sun, the air, the ice and the bed.
class HeatExchange {
 public:
  /// Warns of a wind function that the equilibrium method cannot follow.
  explicit HeatExchange(Model& model);

  /// Adds the step's exchange to `cell_heat_source_sink` and to the energy budgets of a waterbody,
  /// and brings its sunlight, shade and ice up to date.
  void add_sources(Model& model, int JW);

 private:
  IceCover ice_;
};

}  // namespace pelmaridon
