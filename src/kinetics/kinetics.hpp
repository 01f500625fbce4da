#pragma once

#include <memory>

#include "model/loop_cursors.hpp"

namespace pelmaridon {

struct LastingRates;

/// The chemistry and biology of the water, the sediments and the attached plants.
class Kinetics {
 public:
  /// Selects the processes of each waterbody, gives storage to the fluxes that are read, and
  /// computes the first rates. With water quality off, nothing may be computed.
  explicit Kinetics(Model& model);
  Kinetics(const Kinetics&) = delete;
  Kinetics& operator=(const Kinetics&) = delete;
  ~Kinetics();

  /// Recomputes the rates of a branch whose layers or segments have changed.
  void update_rates(Model& model, const LoopCursors& at);

  /// Advances the sediments, macrophytes and epiphyton by one step, renews `kinetic_source_sink` in
  /// a step that updates the kinetics, and integrates the selected fluxes.
  void react(Model& model);

  /// Fills the derived variables, all but `TISS` and the carbonate system. Nothing in the run
  /// depends on them, so only a step whose values an output or an analysis reads needs the call.
  void compute_derived_constituents(Model& model);

  /// What a restart file may keep and bring back. With water quality off it holds nothing.
  LastingRates& lasting_rates();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace pelmaridon
