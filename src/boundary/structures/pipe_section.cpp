/*
 * Derives the geometry of a circular section from the angle and half chord of its water line, and
 * searches on that geometry for the depth of critical flow. From y = D upwards the formulas switch
 * to those of a full pipe.
 */
#include "boundary/structures/pipe_section.hpp"

#include <cmath>

#include "model/constants.hpp"
#include "support/find_root.hpp"

namespace pelmaridon {
namespace {

constexpr double half_pi = 1.570796326795;
constexpr double slot_width_share = 0.005;
constexpr double critical_depth_tolerance = 0.001;  ///< [m]

/// Of the water's edge above the axis, as seen from the axis [rad].
double edge_angle(double y, double D) { return std::asin((2.0 / D) * (y - D * 0.5)); }

double half_chord(double y, double D) { return std::sqrt(y * D - y * y); }

}  // namespace

double pipe_wetted_perimeter(double y, double D) {
  return y < D ? (edge_angle(y, D) + half_pi) * D : D * pi;
}

double pipe_top_width(double y, double D) {
  return y < D ? 2.0 * half_chord(y, D) : slot_width_share * D;
}

double pipe_flow_area(double y, double D) {
  if (y >= D) return D * D * pi * 0.25;
  // At half depth the first two terms vanish: D = 2 and y = 1 leave 4 x pi x 0.125 = 1.57 m2, half
  // the circle.
  return (y - D * 0.5) * half_chord(y, D) + D * D * 0.25 * edge_angle(y, D) + D * D * pi * 0.125;
}

double pipe_critical_depth(double flow, double D) {
  const auto froude_squared_excess = [=](double y) {
    const double area = pipe_flow_area(y, D);
    return flow * flow * pipe_top_width(y, D) / (area * area * area * gravity_acceleration) - 1.0;
  };
  // Starts just above the bottom, because the area is a divisor and is zero at depth 0.
  const GraphPoint shallow = evaluate(froude_squared_excess, D / 1.0e7);
  const GraphPoint full = evaluate(froude_squared_excess, D);
  // Without flow the excess is -1 at every depth, so there is no root to bracket.
  if (!(shallow.value > 0)) return 0.0;
  if (!(full.value < 0)) return D;
  return find_root(froude_squared_excess, shallow, full, critical_depth_tolerance);
}

}  // namespace pelmaridon
