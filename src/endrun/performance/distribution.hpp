#pragma once

#include <span>

#include "endrun/performance/performance_settings.hpp"
#include "support/array.hpp"
#include "support/record.hpp"

namespace pelmaridon {

/// Where the sums of one quantity are kept.
struct DistributionSums {
  View<double, 2> class_weights;  ///< (position, class), shared by the quantities of a kind
  int position = 1;
  double* weight_sum = nullptr;
  double* weighted_sum = nullptr;
};

/// The weighted distribution of one quantity over its classes, which run from the top down. The
/// first class has no upper bound and the last, unless it is the first, no lower one.
class Distribution {
 public:
  Distribution(const ClassSettings& classes, const DistributionSums& sums);

  void add(double value, double weight);

  int number() const { return classes_.number; }
  Range classes() const { return one_to(bounds_.extent()); }
  double lower_bound(int m) const { return bounds_(m); }

  /// The share of class m in `total_weight`; 0 while that is.
  double fraction(int m, double total_weight) const;

  /// 0 while nothing has been added.
  double mean() const;

 private:
  /// 0 for a value that belongs to no class.
  int class_of(double value) const;

  ClassSettings classes_;
  Array<double, 1> bounds_;
  DistributionSums sums_;
};

/// A header line, then a pair of columns for each distribution: the lower bound and the fraction of
/// every class, the sum of the fractions, and the mean.
[[nodiscard]] Record distribution_report(Record header, std::span<const Distribution> distributions,
                                         double total_weight);

}  // namespace pelmaridon
