#include "boundary/structures/gas_transfer.hpp"

#include <algorithm>
#include <cmath>

#include "model/oxygen_saturation.hpp"

namespace pelmaridon {
namespace {

constexpr int linear_in_flow = 1;
constexpr int exponential_in_flow = 2;
constexpr double thousand_cubic_feet_per_cubic_metre = 0.035313;
constexpr double greatest_saturation = 145.0;  ///< [%]

/// Air that is dragged into the plunge pool supersaturates the water, up to a limit.
double plunge_pool_oxygen(double percent_of_saturation, double saturation) {
  if (!(percent_of_saturation >= 100.0)) return saturation;
  return std::min(percent_of_saturation, greatest_saturation) * saturation / 100.0;
}

/// The deficit above a weir over that below it (Butts and Evans 1983). The fit turns over for high
/// falls, but no fall takes the water further from saturation.
double weir_deficit_ratio(double water_quality, double weir_shape, double fall, double T) {
  const double gain = 0.38 * water_quality * weir_shape * fall * (1.0 - 0.11 * fall);
  return std::max(1.0 + gain * (1.0 + 0.046 * T), 1.0);
}

}  // namespace

double gas_transfer(const GasTransferCoefficients& gas, double flow, double pressure_factor,
                    double temperature, double oxygen) {
  const double a = gas.gas_coefficient_a;
  const double b = gas.gas_coefficient_b;
  const double c = gas.gas_coefficient_c;
  const double q = thousand_cubic_feet_per_cubic_metre * flow;
  const double saturation = oxygen_saturation(temperature, pressure_factor);
  switch (gas.gas_equation) {
    case linear_in_flow:
      return plunge_pool_oxygen(a * q + b, saturation);
    case exponential_in_flow:
      return plunge_pool_oxygen(b * std::exp(c * q) + a, saturation);
    default:
      return saturation - (saturation - oxygen) / weir_deficit_ratio(a, b, c, temperature);
  }
}

}  // namespace pelmaridon
