#pragma once

// The root of a function of one variable by Brent's method: interpolation where it closes in fast
// enough, bisection where it does not.

#include <algorithm>
#include <cmath>
#include <optional>

namespace pelmaridon {

/// A function's value at one point.
struct GraphPoint {
  double x = 0;
  double value = 0;
};

/// The function `f` at `x`.
template <class Function>
GraphPoint evaluate(const Function& f, double x) {
  return {x, f(x)};
}

/// The step from `best` to the root of the secant, or of the inverse parabola when there are three
/// distinct points. None when it leaves the bracket or is not under half of `earlier_step`.
inline std::optional<double> interpolation_step(GraphPoint previous, GraphPoint best,
                                                GraphPoint opposite, double earlier_step,
                                                double tolerance) {
  if (std::abs(earlier_step) < tolerance || std::abs(previous.value) <= std::abs(best.value)) {
    return std::nullopt;
  }
  const double half = 0.5 * (opposite.x - best.x);
  const double s = best.value / previous.value;
  double p = 2.0 * half * s;
  double q = 1.0 - s;
  if (previous.x != opposite.x) {
    const double t = previous.value / opposite.value;
    const double r = best.value / opposite.value;
    p = s * (2.0 * half * t * (t - r) - (best.x - previous.x) * (r - 1.0));
    q = (t - 1.0) * (r - 1.0) * (s - 1.0);
  }
  if (p > 0) q = -q;
  p = std::abs(p);
  const double limit =
      std::min(3.0 * half * q - std::abs(tolerance * q), std::abs(earlier_step * q));
  return 2.0 * p < limit ? std::optional(p / q) : std::nullopt;
}

/// A root of `f`, to within `accuracy`, between two points of opposite sign.
template <class Function>
double find_root(const Function& f, GraphPoint previous, GraphPoint best, double accuracy) {
  constexpr int max_iterations = 100;
  constexpr double relative_precision = 3.0e-8;

  GraphPoint opposite = best;  // becomes the other end of the bracket
  double step = 0;
  double earlier_step = 0;
  for (int iteration = 0; iteration < max_iterations; ++iteration) {
    if (best.value * opposite.value > 0) {
      opposite = previous;
      step = earlier_step = best.x - previous.x;
    }
    if (std::abs(opposite.value) < std::abs(best.value)) {
      previous = best;
      best = opposite;
      opposite = previous;
    }
    const double tolerance = 2.0 * relative_precision * std::abs(best.x) + 0.5 * accuracy;
    const double half = 0.5 * (opposite.x - best.x);
    if (std::abs(half) <= tolerance || best.value == 0) break;

    const auto jump = interpolation_step(previous, best, opposite, earlier_step, tolerance);
    earlier_step = jump ? step : half;
    step = jump.value_or(half);
    previous = best;
    best =
        evaluate(f, best.x + (std::abs(step) > tolerance ? step : std::copysign(tolerance, half)));
  }
  return best.x;
}

}  // namespace pelmaridon
