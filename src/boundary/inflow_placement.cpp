/*
 * Spreads an inflow over the wet layers of one segment, as fractions that add up to 1 so that no
 * water is lost or gained when they are multiplied by the flow. Layers are found by density, by a
 * band of elevations or by taking all wet ones; the last two share by cell area. Both placement
 * functions first clear the fractions, then fill them and record the top and bottom layer.
 */
#include "boundary/inflow_placement.hpp"

#include <algorithm>

#include "model/density_field.hpp"

namespace pelmaridon {
namespace {

/// Gives all layers the same velocity of entry.
void share_by_area(Range layers, ConstColumn area, Column fraction) {
  double total = 0;
  for (const int K : layers) total += area(K);
  // Areas of 100 and 300 give 0.25 and 0.75. Without any area the layers share equally, which
  // keeps the sum at 1.
  for (const int K : layers) fraction(K) = total > 0 ? area(K) / total : 1.0 / layers.size();
}

/// From the first layer that lies wholly under the band's top to the one that holds its bottom;
/// one wet layer at least.
Range layers_of_band(Range wet_layers, ConstColumn layer_top, const InflowPlacement& band) {
  // Each loop stops where the two ends meet, so the range cannot become empty. With tops at 10, 8,
  // 6 and 4 m in layers 2 to 5, a band from 8.5 down to 5 m gives layers 3 to 4.
  auto [top, bottom] = wet_layers;
  while (top < bottom && layer_top(top) > band.top_elevation) ++top;
  while (bottom > top && layer_top(bottom) < band.bottom_elevation) --bottom;
  return {top, bottom};
}

// The fill compares volumes, so the flow is multiplied by the time step; a longer step can spread
// the same flow over more layers.
DensityFill fill_segment(const Model& model, const LoopCursors& at, int I, double flow,
                         double density, Column fraction) {
  return fill_by_density(model.grid.wet_layers(at.KT, I), model.hydro.RHO.slice(I),
                         model.geometry.cell_volume.slice(I), density, flow * model.time.DLT,
                         fraction);
}

}  // namespace

DensityFill fill_by_density(Range wet_layers, ConstColumn density, ConstColumn cell_volume,
                            double inflow_density, double volume, Column fraction) {
  const auto [KT, KB] = wet_layers;
  int start = KT;
  while (start < KB && density(start) < inflow_density) ++start;

  double volume_left = volume;
  double share_left = 1;
  // Gives layer K its share and tells whether the inflow is used up. A volume of 100 meeting cells
  // of 60, 80 and 200 has rooms of 30, 40 and 100, hence fractions 0.3, 0.4 and 0.3. The last
  // layer takes exactly `share_left`, so the remainder becomes 0 without rounding error.
  const auto takes_the_rest = [&](int K) {
    const double room = 0.5 * cell_volume(K);
    fraction(K) = volume_left > room ? room / volume : share_left;
    share_left -= fraction(K);
    volume_left -= room;
    return !(share_left > 0);
  };

  for (const int K : Range{KT, start}.reversed()) {
    if (takes_the_rest(K)) return {{K, start}, start, false};
  }
  for (const int K : Range{start + 1, KB}) {
    if (takes_the_rest(K)) return {{KT, K}, start, true};
  }
  // Added, not assigned, because the upward pass has already given the surface layer its half
  // volume.
  fraction(KT) += share_left;
  return {wet_layers, start, true};
}

void place_branch_inflow(Model& model, const LoopCursors& at) {
  BranchFlowState& flows = model.branches(at.JB).flows;
  const Column fraction = flows.branch_inflow_layer_fraction;
  // The fill returns as soon as the inflow is used up and leaves the other layers untouched;
  // fractions of an earlier step would survive there.
  fraction.fill(0.0);

  // Serves the report only and does not alter the fractions: with `KT` 2, a fill that overflowed
  // from layer 5 is reported from layer 3.
  Range reported = model.grid.wet_layers(at.KT, at.CUS);
  if (model.waterbodies(at.JW).inflow_density_placement_on) {
    const double density = inflow_density(model, at.JW, flows.TIN, flows.CIN);
    const DensityFill fill = fill_segment(model, at, at.CUS, flows.QIN, density, fraction);
    reported = fill.layers;
    // The snapshot does not count a surface layer from which the inflow was turned back.
    if (fill.overflowed) reported.first = std::min(at.KT + 1, fill.start_layer);
  } else {
    share_by_area(reported, model.geometry.cell_area_1.slice(at.CUS), fraction);
  }
  flows.branch_inflow_top_layer = reported.first;
  flows.branch_inflow_bottom_layer = reported.last;
}

void place_tributary(const Model& model, const LoopCursors& at, Tributary& tributary) {
  using enum InflowPlacement::Rule;
  const int I = model.branches(at.JB).wet_segment(tributary.ITR);
  const InflowPlacement& placement = tributary.placement;
  const Column fraction = tributary.tributary_layer_fraction;
  fraction.fill(0.0);

  Range layers = model.grid.wet_layers(at.KT, I);
  if (placement.rule == by_density) {
    const double density = inflow_density(model, at.JW, tributary.TTR, tributary.CTR);
    layers = fill_segment(model, at, I, tributary.QTR, density, fraction).layers;
  } else {
    if (placement.rule == between_elevations) {
      layers = layers_of_band(layers, model.grid.layer_top_elevation.slice(I), placement);
    }
    share_by_area(layers, model.geometry.cell_area_2.slice(I), fraction);
  }
  tributary.tributary_top_layer = layers.first;
  tributary.tributary_bottom_layer = layers.last;
}

}  // namespace pelmaridon
