/*
 * Sorts weighted values into classes of equal width and turns the sums into fractions and means. A
 * `Distribution` owns its bounds, but adds through a view and two pointers to sums kept elsewhere,
 * which must outlive it.
 */
#include "endrun/performance/distribution.hpp"

#include <utility>

namespace pelmaridon {

Distribution::Distribution(const ClassSettings& classes, const DistributionSums& sums)
    : classes_(classes), bounds_(sums.class_weights.extent(2)), sums_(sums) {
  double bound = classes.top;
  // Stores the bound, then lowers it: a top of 30 and a width of 5 give 30, 25, 20.
  for (double& each : bounds_) each = std::exchange(bound, bound - classes.width);
}

int Distribution::class_of(double value) const {
  const int last = classes().last;
  if (value >= bounds_(1)) return 1;
  for (const int m : Range{2, last}) {
    if (value < bounds_(m - 1) && value >= bounds_(m)) return m;
  }
  // Catches what lies below all bounds: with bounds 30, 25, 20, a value of 3 goes to class 3. With
  // a single class such a value gets 0, as does a NaN, which fails every comparison.
  return last > 1 && value < bounds_(last) + classes_.width ? last : 0;
}

void Distribution::add(double value, double weight) {
  *sums_.weight_sum += weight;
  *sums_.weighted_sum += weight * value;
  // A value without a class still counts in the mean.
  if (const int m = class_of(value); m != 0) sums_.class_weights(sums_.position, m) += weight;
}

double Distribution::fraction(int m, double total_weight) const {
  return total_weight != 0 ? sums_.class_weights(sums_.position, m) / total_weight : 0.0;
}

double Distribution::mean() const {
  return *sums_.weight_sum > 0 ? *sums_.weighted_sum / *sums_.weight_sum : 0.0;
}

Record distribution_report(Record header, std::span<const Distribution> distributions,
                           double total_weight) {
  Record report = std::move(header);
  // The first distribution sets the rows for all, so the span must not be empty and the class
  // counts must be equal.
  const Range classes = distributions.front().classes();
  for (const int m : classes) {
    report.new_line();
    for (const Distribution& each : distributions) {
      report.fixed(each.lower_bound(m), 6, 2).skip(3);
      report.exponent(each.fraction(m, total_weight), 12, 4).skip(3);
    }
  }
  report.new_line(2);
  for (const Distribution& each : distributions) {
    double total = 0;
    for (const int m : classes) total += each.fraction(m, total_weight);
    report.text(" 0 ").exponent(total, 12, 4);
  }
  report.new_line(2);
  for (const Distribution& each : distributions) report.text(" 0 ").exponent(each.mean(), 12, 4);
  return report;
}

}  // namespace pelmaridon
