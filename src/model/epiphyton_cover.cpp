/*
 * Converts epiphyton biomass per area into mass and concentration for the wet cells of a segment.
 */
#include "model/epiphyton_cover.hpp"

namespace pelmaridon {

void weigh_epiphyton(Model& model, int KT, int I, int group) {
  EpiphytonState& epiphyton = model.epiphyton;
  const PerCell& width = model.geometry.cell_width;
  const Range layers = model.grid.wet_layers(KT, I);
  for (const int K : layers) {
    // Exposed is the width that the layer below lacks: 10 m above 7 m leaves 3 m. The bottom layer
    // exposes its whole width.
    const double bed = K < layers.last ? width(K, I) - width(K + 1, I) : width(K, I);
    const double area = (bed + 2.0 * model.surface.H1(K, I)) * model.grid.segment_length(I);
    const double mass = epiphyton.EPI(K, I, group) * area;
    epiphyton.epiphyton_mass(K, I, group) = mass;
    epiphyton.epiphyton_concentration(K, I, group) = mass / model.geometry.cell_volume(K, I);
  }
}

}  // namespace pelmaridon
