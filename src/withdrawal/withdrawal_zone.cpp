#include "withdrawal/withdrawal_zone.hpp"

#include <cmath>

#include "model/constants.hpp"

namespace pelmaridon {
namespace {

constexpr double tiny = 1.0e-20;
constexpr double min_density_difference = 1.0e-10;  ///< [kg/m3]
constexpr double point_sink_exponent = 0.333333;

/// Where the flow converges.
struct Centre {
  int layer = 0;
  double elevation = 0;  ///< [m]
};

/// How far the zone reaches above or below its centre.
struct Edge {
  int layer = 0;
  double thickness = 0;  ///< [m]
};

/// The layer limits of the outlet, within the water and widened upward to the outlet's own layer.
Range allowed_layers(const OutletColumn& column, const Sink& sink, int outlet_layer) {
  const auto [KT, KB] = column.wet_layers;
  return {std::min(std::max(sink.top_layer, KT), outlet_layer),
          std::min(std::max(sink.bottom_layer, KT + 1), KB)};
}

/// An outlet in the bed draws at the top of the bottom layer; one in the air, or under its own
/// bottom limit, at the surface.
Centre centre_of(const OutletColumn& column, const Sink& sink, int outlet_layer) {
  const auto [KT, KB] = column.wet_layers;
  Centre centre{outlet_layer, sink.elevation};
  if (sink.elevation <= column.bed_elevation) centre = {KB, column.top_of(KB)};
  if (sink.elevation > column.top_of(KT)) centre.elevation = column.surface_elevation;
  if (sink.bottom_layer < centre.layer) centre = {KT, column.surface_elevation};
  return centre;
}

/// Near the surface or the bottom the water can come from one side only, which doubles the flow
/// that this side has to give.
double boundary_coefficient(double elevation, double bottom, double surface) {
  if (surface == bottom) return 1.0;
  const double height = (elevation - bottom) / (surface - bottom);
  return height >= 0.1 && height <= 0.9 ? 1.0 : 2.0;
}

/// [1/s]
double buoyancy_frequency(double density, double outlet_density, double distance) {
  const double N = std::sqrt(gravity_acceleration * std::abs(density - outlet_density) /
                             (outlet_density * distance + tiny));
  return std::max(N, tiny);
}

/// The half-thickness [m] of the zone at the buoyancy frequency N. It is not a number for a
/// negative flow, which then fails every test for an edge and spreads as far as it may.
double zone_thickness(const Sink& sink, double coefficient, double N) {
  return sink.point ? std::pow(coefficient * sink.flow / N, point_sink_exponent)
                    : std::sqrt(2.0 * coefficient * sink.flow / (sink.width * N));
}

/// Spares the power for layers well inside the zone. The margin covers the difference between the
/// exponent and a third, for any finite number.
bool surely_reaches_beyond(const Sink& sink, double coefficient, double N, double distance) {
  return sink.point && coefficient * sink.flow > 1.001 * N * (distance * distance * distance);
}

/// Walks from the centre towards `limit`, by `step` layers at a time, until the stratification
/// between the two holds the zone to less than the distance covered.
Edge find_edge(const OutletColumn& column, const Sink& sink, Centre centre, double coefficient,
               int limit, int step) {
  if ((limit - centre.layer) * step <= 0) return {limit, 0.0};
  for (int K = centre.layer + step;; K += step) {
    const double distance = (centre.elevation - column.top_of(K)) * step;
    const double N = buoyancy_frequency(column.density(K), column.density(centre.layer), distance);
    if (K != limit && surely_reaches_beyond(sink, coefficient, N, distance)) continue;
    const double thickness = zone_thickness(sink, coefficient, N);
    if (K == limit || thickness <= distance) return {K, thickness};
  }
}

/// A zone that the surface or the bed cuts off keeps the profile it would have had: the density
/// difference over the `room` that is there is carried on to its whole thickness.
double extended_difference(double difference, double thickness, double room) {
  return room == 0 ? 0.0 : difference * thickness / room;
}

double top_density_difference(const OutletColumn& column, Centre centre, Edge top) {
  const double outlet_density = column.density(centre.layer);
  if (column.surface_elevation <= centre.elevation + top.thickness) {
    return extended_difference(std::abs(outlet_density - column.density(column.wet_layers.first)),
                               top.thickness, column.surface_elevation - centre.elevation);
  }
  return std::abs(outlet_density - column.density(top.layer));
}

double bottom_density_difference(const OutletColumn& column, Centre centre, Edge bottom) {
  const double difference = std::abs(column.density(centre.layer) - column.density(bottom.layer));
  const double floor = column.top_of(bottom.layer + 1);
  if (centre.elevation - bottom.thickness <= floor) {
    return extended_difference(difference, bottom.thickness, centre.elevation - floor);
  }
  return difference;
}

}  // namespace

WithdrawalZone::WithdrawalZone(const OutletColumn& column, const Sink& sink)
    : density_(column.density), face_area_(column.face_area) {
  const int outlet_layer = column.layer_holding(sink.elevation);
  const Range allowed = allowed_layers(column, sink, outlet_layer);
  const Centre centre = centre_of(column, sink, outlet_layer);
  const double coefficient =
      boundary_coefficient(centre.elevation, column.top_of(allowed.last), column.surface_elevation);
  const Edge top = find_edge(column, sink, centre, coefficient, allowed.first, -1);
  const Edge bottom = find_edge(column, sink, centre, coefficient, allowed.last, +1);

  layers_ = {top.layer, bottom.layer};
  outlet_layer_ = centre.layer;
  top_density_difference_ =
      std::max(min_density_difference, top_density_difference(column, centre, top));
  bottom_density_difference_ =
      std::max(min_density_difference, bottom_density_difference(column, centre, bottom));
  for (const int K : layers_) total_weight_ += weight(K);
  if (total_weight_ > 0) return;

  const int within_limits = std::min(std::max(centre.layer, sink.top_layer), sink.bottom_layer);
  const int K = std::min(std::max(within_limits, column.wet_layers.first), column.wet_layers.last);
  layers_ = {K, K};
}

}  // namespace pelmaridon
