/*
 * Finds the depth at which a segment carries a given flow, by trial. Each trial depth becomes a
 * cross-section, then a flow, and the residual is the wanted flow less that one: positive where
 * the water is too shallow. A bracket around the change of sign is sought first and then halved.
 */
#include "init/normal_depth.hpp"

#include <cmath>

namespace pelmaridon {
namespace {

constexpr int max_search_steps = 40;
constexpr double depth_tolerance = 0.01;  ///< [m]

/// The flow that segment I carries at a depth, by Manning's law [m3/s].
double uniform_flow(const Model& model, const LoopCursors& at, int I, double depth) {
  const Grid& grid = model.grid;
  const double bottom = grid.layer_top_elevation(grid.segment_bottom_layer(I) + 1, I);
  const double area = area_below_elevation(model, at.JW, I, bottom + depth);
  if (area <= 0) return 0;

  // The wetted perimeter takes its width from layer KTI(I) at every trial depth, so that index
  // must be set beforehand.
  const double radius =
      area / (2.0 * depth + model.geometry.geometry_width(model.surface.KTI(I), I));
  const double friction = grid.friction_coefficient(I);
  // Otherwise the coefficient is Chezy's C, turned into n: a radius of 1 m and a C of 50 give
  // 0.02.
  const double n = model.waterbodies(at.JW).manning_friction
                       ? friction
                       : std::pow(radius, 0.166666667) / friction;
  return area * std::pow(radius, 0.6667) * std::sqrt(model.branches(at.JB).branch_slope) / n;
}

/// Two depths between which the residual changes its sign.
struct Bracket {
  double low = 0.001;  ///< [m]
  double high = 1.0;   ///< [m]
};

template <class Residual>
std::optional<Bracket> find_bracket(Residual residual) {
  Bracket bracket;
  for (int step = 0; step <= max_search_steps; ++step) {
    const double at_low = residual(bracket.low);
    const double at_high = residual(bracket.high);
    if (at_low * at_high <= 0) return bracket;
    // The end with the smaller residual is nearer the root, so the bracket grows on that side:
    // from 0.001 and 1 m, the upper end moves to 2.4985 m.
    if (std::abs(at_high) > std::abs(at_low)) {
      bracket.low *= 0.5;
    } else {
      bracket.high += 1.5 * (bracket.high - bracket.low);
    }
  }
  return std::nullopt;
}

/// Approaches the root from the side on which the residual is not positive.
template <class Residual>
std::optional<double> bisect(Residual residual, Bracket bracket) {
  const bool from_low = residual(bracket.low) < 0;
  double root = from_low ? bracket.low : bracket.high;
  double stride = from_low ? bracket.high - bracket.low : bracket.low - bracket.high;
  for (int step = 0; step < max_search_steps; ++step) {
    stride *= 0.5;
    const double at_middle = residual(root + stride);
    // The root moves only to depths whose residual is not positive, which keeps the result on the
    // deep side. A bracket of 0.999 m takes at most seven halvings.
    if (at_middle <= 0) root += stride;
    if (std::abs(stride) < depth_tolerance || at_middle == 0) return root;
  }
  return std::nullopt;
}

}  // namespace

double area_below_elevation(const Model& model, int JW, int I, double elevation) {
  const ConstColumn top = model.grid.layer_top_elevation.slice(I);
  const ConstColumn width = model.geometry.saved_layer_width.slice(I);
  int surface = 1;
  while (surface + 1 < top.extent() && elevation <= top(surface + 1)) ++surface;

  // The surface layer counts only up to the elevation, the layers beneath in full. At or below the
  // lowest top this term is zero or negative, which the caller above turns into no flow.
  double area = (elevation - top(surface + 1)) * width(surface);
  for (const int K : Range{surface + 1, model.grid.initial_bottom_layer(I)}) {
    area += width(K) * model.waterbodies(JW).waterbody_layer_height(K);
  }
  return area;
}

std::optional<double> manning_depth(const Model& model, const LoopCursors& at, int I, double flow) {
  if (flow <= 0) return std::nullopt;
  const auto manning_residual = [&](double depth) {
    return flow - uniform_flow(model, at, I, depth);
  };
  const std::optional<Bracket> bracket = find_bracket(manning_residual);
  return bracket ? bisect(manning_residual, *bracket) : std::nullopt;
}

}  // namespace pelmaridon
