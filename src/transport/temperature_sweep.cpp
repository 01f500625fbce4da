/*
 * Takes the temperature of a branch from T2 to T1 in two stages. The explicit fluxes through all
 * faces are formed first, from T2 alone, and then each cell's old heat, net flux and sources are
 * summed into a supply. The vertical system, which must already be factored for this step, turns
 * the supplies into temperatures.
 */
#include "transport/temperature_sweep.hpp"

#include "support/vector_loop.hpp"
#include "transport/column_faces.hpp"

namespace pelmaridon {

void TemperatureSweep::close_all_faces() {
  horizontal_flux_.fill(0);
  vertical_flux_.fill(0);
}

template <TransportScheme scheme>
void TemperatureSweep::form_fluxes(const Model& model, const LoopCursors& at,
                                   const CellMasks& masks) {
  const PerCell& T2 = model.heat.T2;
  for (const int I : at.interior_faces()) {
    const RightFaces<scheme> faces(model, masks, at, I);
    vector_loop<layer_vector>(faces.layers(), [&](int K) {
      const Face face = faces(K);
      horizontal_flux_(K, I) = total_flux<scheme>(
          face, face.along_flow(T2(K, I - 1), T2(K, I), T2(K, I + 1), T2(K, I + 2)));
    });
  }
  for (const int I : at.segments()) {
    const Interfaces<scheme> faces(model, masks, at, I);
    vector_loop<layer_vector>(faces.layers(), [&](int K) {
      const Face face = faces(K);
      // Advection only, since the vertical diffusion belongs to the implicit system.
      vertical_flux_(K, I) = advective_flux<scheme>(
          face, face.along_flow(T2(K - 1, I), T2(K, I), T2(K + 1, I), T2(K + 2, I)));
    });
  }
}

void TemperatureSweep::advance(Model& model, const LoopCursors& at, const CellMasks& masks,
                               const VerticalSystem& vertical) {
  with_scheme(model.waterbodies(at.JW).transport_scheme,
              [&]<TransportScheme scheme> { form_fluxes<scheme>(model, at, masks); });

  HeatState& heat = model.heat;
  for (const int I : at.segments()) {
    const double length_per_step = model.grid.segment_length(I) / model.time.DLT;
    vector_loop<layer_vector>(model.grid.wet_layers(at.KT, I), [&](int K) {
      // What enters from the left and from above, less what leaves to the right and below. Faces
      // at the edges are read too, and count as closed because their flux is 0.
      const double gain = (horizontal_flux_(K, I - 1) - horizontal_flux_(K, I)) +
                          (vertical_flux_(K - 1, I) - vertical_flux_(K, I)) +
                          heat.cell_heat_source_sink(K, I);
      // T1 holds a supply in deg C m3/s until the solve: 10 deg C in 200 m2 x 1000 m over 100 s
      // make 20000, plus the gain.
      heat.T1(K, I) = heat.T2(K, I) * (model.geometry.cell_area_2(K, I) * length_per_step) + gain;
    });
  }
  vertical.solve(model.grid, at, heat.T1);
}

}  // namespace pelmaridon
