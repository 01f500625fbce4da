/*
 * Allocates planes for the selected kinetic fluxes and sums them over time, for which
 * make_room_for_fluxes has to run first.
 */
#include "kinetics/flux_integrals.hpp"

#include "kinetics/profile.hpp"

namespace pelmaridon {

void make_room_for_fluxes(Model& model) {
  const auto make_room = [&](PerCell& plane) {
    // Several waterbodies may list the same flux; a plane that already has storage is not reset.
    if (plane.empty()) plane = PerCell(model.grid.shape);
  };
  for (const Waterbody& waterbody : model.waterbodies) {
    const bool integrated = waterbody.outputs.kinetic_flux.on;
    // Time series need the rates but not the integrals.
    if (!integrated && !model.outputs.time_series.on) continue;
    for (const int flux : waterbody.outputs.kinetic_flux_output_list) {
      make_room(model.fluxes.kinetic_fluxes(flux));
      if (integrated) make_room(model.fluxes.kinetic_flux_integrals(flux));
    }
  }
}

void accumulate_kinetic_fluxes(Model& model, const LoopCursors& at) {
  const WaterbodyOutputs& outputs = model.waterbodies(at.JW).outputs;
  if (!outputs.kinetic_flux.on) return;
  for (const int flux : outputs.kinetic_flux_output_list) {
    for (const int I : at.segments()) {
      const Column integral = model.fluxes.kinetic_flux_integrals(flux).slice(I);
      const Column rate = model.fluxes.kinetic_fluxes(flux).slice(I);
      // A rate of 0.002 in a cell of 500 m3 adds 60 over a step of 60 s.
      assign(integral, model.grid.wet_layers(at.KT, I),
             integral + rate * model.geometry.cell_volume.slice(I) * model.time.DLT);
    }
  }
}

}  // namespace pelmaridon
