#pragma once

#include <vector>

#include "kinetics/water_column.hpp"

namespace pelmaridon {

/// A logistic curve through the two points of a `TemperatureLimb` (Thornton and Lessem, 1978).
struct LogisticLimb {
  double temperature = 0;  ///< of the point farther from the optimum [deg C]
  double fraction = 0;     ///< of the largest rate, at that temperature [-]
  double slope = 0;        ///< not finite when the points define no curve [1/K]

  /// The share of the largest rate that is reached at T [deg C].
  double multiplier(double T) const {
    const double raw = fraction * exponential(slope * (T - temperature));
    return raw / (1.0 + raw - fraction);
  }

  bool operator==(const LogisticLimb&) const = default;
};

/// The curve that climbs towards 1 as the water warms.
LogisticLimb rising_limb(const TemperatureLimb& points);

/// The curve that drops from 1 as the water warms.
LogisticLimb falling_limb(const TemperatureLimb& points);

/// The limbs that the processes of a waterbody use. Each is evaluated once, whoever shares it.
class TemperatureResponses {
 public:
  /// Stands for a limb. The default stands for none, and its multiplier is 0.
  struct Key {
    std::size_t index = 0;
  };
  struct CurveKeys {
    Key rising;
    Key falling;
  };

  Key add(const LogisticLimb& limb);

  /// Computes the multipliers of a column from its new temperatures.
  void temperature_rate_multipliers(WaterColumn& column);

  /// The multiplier in the column last computed [-].
  ConstColumn operator()(Key key) const { return multipliers_[key.index]; }

 private:
  std::vector<LogisticLimb> limbs_;
  std::vector<ConstColumn> multipliers_{1};  ///< zeros, then one for each limb
};

}  // namespace pelmaridon
