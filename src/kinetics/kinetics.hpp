#pragma once

#include <memory>

#include "model/loop_cursors.hpp"

namespace pelmaridon {

struct KineticState;

/// The chemistry and biology of the water, the sediments and the attached plants.
class Kinetics {
 public:
  /// Checks the coefficients, gives storage to the flux planes that are read, and computes the
  /// first rates. Does nothing when water quality is off.
  explicit Kinetics(Model& model);
  Kinetics(Kinetics&&) noexcept;
  Kinetics& operator=(Kinetics&&) noexcept;
  ~Kinetics();

  /// Recomputes the rates of a branch whose layers or segments have changed.
  void update_rates(Model& model, const LoopCursors& at);

  /// Advances the sediments, macrophytes and epiphyton by one step, renews `kinetic_source_sink` in
  /// a step that updates the kinetics, and integrates the selected fluxes.
  void react(Model& model);

  /// The rates as of the last update.
  const KineticState& state() const { return *state_; }

 private:
  std::unique_ptr<KineticState> state_;
};

}  // namespace pelmaridon
