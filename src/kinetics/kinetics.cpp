#include "kinetics/kinetics.hpp"

#include "kinetics/derived_constituents.hpp"
#include "support/error.hpp"

namespace pelmaridon {

struct KineticState {};

Kinetics::Kinetics(Model& model) {
  if (model.options.constituents_active) throw RunError("Water quality cannot be simulated yet");
}
Kinetics::Kinetics(Kinetics&&) noexcept = default;
Kinetics& Kinetics::operator=(Kinetics&&) noexcept = default;
Kinetics::~Kinetics() = default;

void Kinetics::update_rates(Model& /*model*/, const LoopCursors& /*at*/) {}
void Kinetics::react(Model& /*model*/) {}
void compute_derived_constituents(Model& /*model*/, const Kinetics& /*kinetics*/) {}

}  // namespace pelmaridon
