#pragma once

#include "model/model.hpp"

namespace pelmaridon {

class JunctionMapping;

/// What the transport of heat and of the constituents share within a step.
class Transport {
 public:
  explicit Transport(const Model& model);
};

/// Gathers the heat sources of the step, books them and the flows in the branches' budgets, and
/// solves for the new temperature `T1`.
void temperature_step(Model& model, Transport& transport, const JunctionMapping& junctions);

/// Adds what the flows bring and take to `external_source_sink`, and solves for
/// `solved_concentration`. It follows the `temperature_step` of the same step.
void transport_constituents(Model& model, Transport& transport, const JunctionMapping& junctions);

}  // namespace pelmaridon
