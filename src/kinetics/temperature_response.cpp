/*
 * Fits logistic curves to pairs of temperature and rate fraction, and evaluates each distinct
 * curve once per column. Limbs are added first, and equal ones share a key; the multipliers must
 * then be computed anew for each column, since they lie in its scratch space.
 */
#include "kinetics/temperature_response.hpp"

#include <algorithm>
#include <cmath>

namespace pelmaridon {
namespace {

LogisticLimb limb_through(double outer_temperature, double outer_fraction, double inner_temperature,
                          double inner_fraction) {
  // The logarithm of the odds is linear in temperature. Fractions of 0.1 at 5 deg C and 0.99 at 25
  // give a ratio of 891 and a slope of 6.79 / 20 = 0.34 per K.
  const double odds_ratio =
      inner_fraction * (1.0 - outer_fraction) / (outer_fraction * (1.0 - inner_fraction));
  return {outer_temperature, outer_fraction,
          std::log(odds_ratio) / (inner_temperature - outer_temperature)};
}

}  // namespace

LogisticLimb rising_limb(const TemperatureLimb& points) {
  return limb_through(points.lower_temperature, points.lower_fraction, points.upper_temperature,
                      points.upper_fraction);
}

LogisticLimb falling_limb(const TemperatureLimb& points) {
  // With the points swapped the temperature difference is negative, and so is the slope.
  return limb_through(points.upper_temperature, points.upper_fraction, points.lower_temperature,
                      points.lower_fraction);
}

TemperatureResponses::Key TemperatureResponses::add(const LogisticLimb& limb) {
  const auto index = static_cast<std::size_t>(std::ranges::find(limbs_, limb) - limbs_.begin());
  if (index == limbs_.size()) {
    limbs_.push_back(limb);
    multipliers_.emplace_back();
  }
  // Slot 0 belongs to the key that stands for no limb.
  return {index + 1};
}

void TemperatureResponses::temperature_rate_multipliers(WaterColumn& column) {
  const ConstColumn temperature = column.of(column.model.heat.T1);
  multipliers_[0] = column.zeros();
  for (std::size_t n = 0; n < limbs_.size(); ++n) {
    const auto multiplier = [limb = limbs_[n]](double T) { return limb.multiplier(T); };
    multipliers_[n + 1] = column.evaluate(layerwise(multiplier, temperature));
  }
}

}  // namespace pelmaridon
