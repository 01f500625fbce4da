#pragma once

// The kinetics alone, in one column of still water, with coefficients that make for easy sums.

#include "fixtures/output_dates.hpp"
#include "fixtures/round_rates.hpp"
#include "init/init_model_state.hpp"
#include "kinetics/kinetics.hpp"
#include "model/kinetic_flux_names.hpp"

namespace pelmaridon {

/// Layers 2 to 4 of segment 2: each 1 m thick, 100 m wide and 500 m long, with steps of 60 s.
inline Scenario beaker_scenario(const GroupCounts& groups = {}) {
  Scenario s(Basin{.segments = 2, .layers = 3}, groups);
  use_round_curves(s);
  s.model.options.constituents_active = true;
  return s;
}

/// Widths of 100, 60 and 30 m: the layers expose 40, 30 and 30 m of bed.
inline void narrow_downward(Scenario& s) {
  s.widths([](int K, int) { return K == 2 ? 100.0 : K == 3 ? 60.0 : 30.0; });
}

class Beaker {
 public:
  static constexpr int I = 2;

  /// `sunlight` is what enters the water [W/m2].
  explicit Beaker(const Scenario& s, double sunlight = 0)
      : model(started(s, sunlight)), kinetics(model) {}

  Model model;
  Kinetics kinetics;

  Beaker& react() {
    kinetics.react(model);
    return *this;
  }

  double& concentration(int constituent, int K) {
    return model.constituents.constituent_concentration(K, I, constituent);
  }
  double derived(int variable, int K) const {
    return model.constituents.derived_constituents(K, I, variable);
  }
  /// [g/m3/day]
  double source(int constituent, int K) const {
    return model.constituents.kinetic_source_sink(K, I, constituent) * seconds_per_day;
  }
  double flux(int number, int K) const {
    return model.fluxes.kinetic_fluxes(number)(K, I) * seconds_per_day;
  }

 private:
  static Model started(const Scenario& s, double sunlight) {
    Model model = s.finish();
    init_model_state(model, s.directory());
    Waterbody& waterbody = model.waterbodies(1);
    waterbody.meteorology.SRON = sunlight / (1.0 - waterbody.light.surface_solar_fraction);
    model.heat.SHADE.fill(1.0);
    return model;
  }
};

/// Has every flux that the control file can select kept for the output.
inline void record_all_fluxes(Scenario& s) {
  WaterbodyOutputs& outputs = s.model.waterbodies(1).outputs;
  switch_on(outputs.kinetic_flux, 2, 1);
  for (const int number : one_to(flux::sod_decay))
    outputs.kinetic_flux_output_list.push_back(number);
}

inline void compute_ph(Scenario& s) {
  s.model.waterbodies(1).outputs.derived_output_switch(derived::pH) = true;
}

}  // namespace pelmaridon
