/*
 * Computes how sunlight fades down a column and what share of their fastest growth it allows
 * algae. The extinction must be complete in `EXT` before a `LightField` is built, because the
 * constructor follows the light down once and `store_limitation` then reuses that result for any
 * saturation. The field keeps its light in the column's scratch storage, so it belongs to that
 * column.
 */
#include "kinetics/light.hpp"

namespace pelmaridon {
namespace {

// At the optimum, L = 1, L e^-L equals e^-1, so this factor brings the peak to 1.
constexpr double steele_scale = 2.718282;  // e, to the digits that models are calibrated with

}  // namespace

double surface_light(const WaterColumn& column) {
  const Waterbody& waterbody = column.waterbody;
  return column.model.heat.SHADE(column.I) * (1.0 - waterbody.light.surface_solar_fraction) *
         waterbody.meteorology.SRON;
}

ConstColumn open_water_extinction(WaterColumn& column, const Processes& processes) {
  const LightParameters& light = column.waterbody.light;
  // The value from a file stands for the total, so no solids, organic matter or plankton are
  // added.
  if (light.extinction_input_on) return column.evaluate(light.water_extinction);

  const ConstituentLayout& layout = column.model.layout;
  const ConstColumn solids = column.sum(processes.solids, [&](const auto& group) {
    return light.solids_extinction * column.concentration(group.constituent);
  });
  const auto organic =
      (column.concentration(layout.lpom_index) + column.concentration(layout.rpom_index)) *
      light.organic_extinction;
  const ConstColumn algae = column.sum(processes.algae, [&](const AlgalGroup& group) {
    return group.algal_extinction * column.concentration(group.constituent);
  });
  const ConstColumn zooplankton = column.sum(processes.zooplankton, [&](const auto& group) {
    return group.zooplankton_light_extinction * column.concentration(group.constituent);
  });
  return column.evaluate(light.water_extinction + solids + organic + algae + zooplankton);
}

LightField::LightField(WaterColumn& column, ConstColumn thickness)
    : dark_(surface_light(column) <= 0) {
  // In the dark the other members stay unset, so `store_limitation` tests `dark_` before it reads
  // them.
  if (dark_) return;
  optical_depth_ = column.evaluate(column.of(column.model.heat.EXT) * thickness);
  const ConstColumn transmitted =
      column.evaluate(layerwise([](double x) { return exponential(-x); }, optical_depth_));

  at_top_ = column.scratch();
  double light = at_top_(column.KT) = surface_light(column);
  // With 100 W/m2 at the top and shares of 0.5 and 0.25 transmitted, the entries are 100, 50 and
  // 12.5, the last one at the bed.
  for (const int K : column.layers()) at_top_(K + 1) = light *= transmitted(K);
}

void LightField::store_limitation(WaterColumn& column, double saturation, Column limitation) const {
  if (dark_ || saturation <= 0) {
    column.store(limitation, 0.0);
    return;
  }
  // With L the light over its optimum, the integral of L e^-L over optical depth is e^-L.
  const auto relative = at_top_ * (1.0 / saturation);
  const Column integral = column.scratch();
  assign(integral, {column.KT, column.KB + 1},
         layerwise([](double L) { return exponential(-L); }, relative));

  column.each_layer([=, depth = optical_depth_](int K) {
    // If L falls from 2 to 1 over a depth of 0.693, the mean is (0.368 - 0.135) / 0.693 = 0.336,
    // which scales to a limitation of 0.91.
    const double mean = (integral(K + 1) - integral(K)) / depth(K);
    const double at_top = relative(K) * integral(K);
    limitation(K) = steele_scale * (std::abs(depth(K)) < negligible_optical_depth ? at_top : mean);
  });
}

}  // namespace pelmaridon
