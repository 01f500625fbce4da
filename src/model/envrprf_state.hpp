#pragma once

#include "model/constants.hpp"
#include "model/fields.hpp"

namespace pelmaridon {

/// The sums of the environmental-performance statistics that a restart carries on. A weight is the
/// volume of a cell times the time that its sample stands for [m3 s]. Constituents and derived
/// variables are indexed by their position among those selected.
struct EnvrprfState {
  int constituents = 0;
  int envrprf_class_count = 0;

  double envrprf_time_sum = 0;  ///< the weight of all samples

  Array<double, 1> envrprf_temperature_fraction{envrprf_class_count};  ///< weight in each class
  double envrprf_temperature_weighted_sum = 0;
  double envrprf_temperature_weight_sum = 0;

  Array<double, 1> envrprf_velocity_fraction{envrprf_class_count};
  double envrprf_velocity_weighted_sum = 0;
  double envrprf_velocity_weight_sum = 0;

  Array<double, 2> envrprf_constituent_fraction{constituents, envrprf_class_count};
  Array<double, 1> envrprf_constituent_weighted_sum{constituents};
  Array<double, 1> envrprf_constituent_weight{constituents};

  Array<double, 2> envrprf_derived_fraction{derived_constituent_count, envrprf_class_count};
  Array<double, 1> envrprf_derived_weighted_sum{derived_constituent_count};
  Array<double, 1> envrprf_derived_weight{derived_constituent_count};

  /// The depth of each column counts by time alone [s]; the sum of depths is in m s.
  Array<double, 1> envrprf_depth_fraction{envrprf_class_count};
  double envrprf_depth_weighted_sum = 0;
  double envrprf_depth_weight_sum = 0;

  /// The day of the last sample, whose successor stands for all the time since.
  double envrprf_previous_day = 0;
  /// Whether a restart file gave the depths and the day of the last sample, so that the run goes
  /// on sampling as the unbroken run would.
  bool envrprf_clock_restored = false;
};

}  // namespace pelmaridon
