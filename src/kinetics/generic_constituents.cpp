#include "kinetics/routines.hpp"

namespace pelmaridon {

void generic_constituent_kinetics(WaterColumn& column, const Processes& processes) {
  for (const auto& group : processes.generic) {
    const ConstColumn matter = column.concentration(group.constituent);
    const ConstColumn settling =
        column.net_settling_or_rising(matter, group.generic_settling_velocity);
    // The zero-order term has no floor: with a negative rate it counts the water's age.
    const auto decay = group.generic_zero_order_decay + group.generic_first_order_decay * matter;
    const double theta = group.generic_temperature_coefficient;
    if (theta > 0) {
      column.set_source(group.constituent, settling - decay * column.temperature_correction(theta));
    } else {
      column.set_source(group.constituent, settling - decay);
    }
  }
}

}  // namespace pelmaridon
