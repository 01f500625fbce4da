/*
 * Walks down two stacks of layers together, records the stretches of depth they share, and then
 * turns these into weights for averaging. Slices come out in order of receiving layer, which
 * `for_each_receiver` needs to find those of one layer side by side.
 */
#include "boundary/junctions/layer_overlap.hpp"

#include <algorithm>

namespace pelmaridon {

void overlap_layers(const LayerStack& source, const LayerStack& receiver, UnderBed under_bed,
                    std::vector<LayerOverlap>& slices) {
  slices.clear();
  if (receiver.layers.empty()) return;
  const int bed_layer = receiver.layers.last;
  int r = receiver.layers.first;

  for (const int s : source.layers) {
    const double bottom = source.bottom(s);
    double top = std::max(source.top(s), bottom);  // of what is not yet given out
    const double height = top - bottom;

    // A source layer from 10 to 6 m over receiving bottoms at 8 and 5 m yields two slices of 2 m,
    // each with share 0.5.
    for (; r <= bed_layer && receiver.bottom(r) > bottom; ++r) {
      const double cut = std::min(top, receiver.bottom(r));
      slices.push_back({s, r, top - cut, height > 0.0 ? (top - cut) / height : 0.0});
      top = cut;
    }
    if (r > bed_layer && under_bed == UnderBed::left_out) return;
    slices.push_back(
        {s, std::min(r, bed_layer), top - bottom, height > 0.0 ? (top - bottom) / height : 1.0});
    // Where both bottoms coincide, the next source layer would otherwise begin with an empty slice
    // in this receiver.
    if (r <= bed_layer && receiver.bottom(r) == bottom) ++r;
  }
}

void weigh_by_area(std::span<LayerOverlap> slices, ConstColumn source_width,
                   double source_surface_area) {
  if (slices.empty()) return;
  for (LayerOverlap& slice : slices) slice.weight = slice.thickness * source_width(slice.source);
  slices.front().weight = slices.front().share * source_surface_area;

  for_each_receiver(slices, [](int /*K*/, std::span<LayerOverlap> own) {
    double area = 0.0;
    for (const LayerOverlap& slice : own) area += slice.weight;
    for (LayerOverlap& slice : own) slice.weight = area > 0.0 ? slice.weight / area : 0.0;
    // Slices without area would all weigh 0 and yield a mean of 0, so the lowest one counts fully.
    if (!(area > 0.0)) own.back().weight = 1.0;
  });
}

}  // namespace pelmaridon
