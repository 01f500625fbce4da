#pragma once

// Two waterbodies cut the same water column into different layers. Whatever passes from one to the
// other is shared out by the slices that the two sets of layers have in common.

#include <span>
#include <vector>

#include "model/fields.hpp"

namespace pelmaridon {

/// The wet layers of a segment, as they stand where it meets another.
struct LayerStack {
  Range layers;
  ConstColumn layer_tops;  ///< at the segment's centre [m]
  double surface = 0;      ///< there too [m]
  double rise = 0;         ///< from the centre to the place of the meeting [m]

  double bottom(int K) const { return layer_tops(K + 1) + rise; }
  double top(int K) const { return K == layers.first ? surface + rise : bottom(K - 1); }
};

/// The slice of a source layer that faces a receiving layer.
struct LayerOverlap {
  int source = 0;
  int receiver = 0;
  double thickness = 0;  ///< [m]
  double share = 0;      ///< of the source layer [-]
  double weight = 0;     ///< in the receiving layer's mean, once `weigh_by_area` has set it [-]
};

/// What becomes of the water that lies deeper than the receiving bed.
enum class UnderBed { joins_bottom_layer, left_out };

/// Cuts the source layers at the interfaces of the receiving ones, from the top down, and replaces
/// the contents of `slices` with the result. The shares of a source layer sum to 1, unless some of
/// it is left out. The receiving surface layer is open at the top. A receiving layer above the
/// source's surface gets an empty slice of its surface layer, and one under its bed gets none.
void overlap_layers(const LayerStack& source, const LayerStack& receiver, UnderBed under_bed,
                    std::vector<LayerOverlap>& slices);

/// Gives the slices of each receiving layer weights that sum to 1, by their cross-sections in the
/// source segment. Between the two surface layers that is the area of the whole surface cell.
void weigh_by_area(std::span<LayerOverlap> slices, ConstColumn source_width,
                   double source_surface_area);

/// Calls `visit(K, slices of K)` for each receiving layer K that has any.
template <class Visit>
void for_each_receiver(std::span<LayerOverlap> slices, Visit visit) {
  while (!slices.empty()) {
    const int K = slices.front().receiver;
    std::size_t count = 1;
    while (count < slices.size() && slices[count].receiver == K) ++count;
    visit(K, slices.first(count));
    slices = slices.subspan(count);
  }
}

}  // namespace pelmaridon
