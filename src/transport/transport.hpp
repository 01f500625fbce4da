#pragma once

#include "model/model.hpp"
#include "transport/cell_masks.hpp"
#include "transport/constituent_sweep.hpp"
#include "transport/heat/heat_exchange.hpp"
#include "transport/temperature_sweep.hpp"
#include "transport/vertical_system.hpp"

namespace pelmaridon {

class JunctionMapping;

/// The work space of the transport, and the vertical systems that heat and constituents share
/// within a step. Nothing in it lasts from one step to the next.
class Transport {
 public:
  /// Warns of settings that the heat exchange cannot follow.
  explicit Transport(Model& model);

  /// (lane, JB): the constituents' sources of each branch in the last transport [g/s].
  const Array<double, 2>& constituent_source_rates() const { return constituents_.source_rates(); }

 private:
  friend void temperature_step(Model&, Transport&, const JunctionMapping&);
  friend void transport_constituents(Model&, Transport&, const JunctionMapping&);

  HeatExchange heat_exchange_;
  CellMasks masks_;
  VerticalSystem vertical_;
  TemperatureSweep temperature_;
  ConstituentSweep constituents_;
};

/// Gathers the heat sources of the step, books them and the flows in the branches' budgets, and
/// solves for the new temperature `T1`. A result that is not finite is a RunError.
void temperature_step(Model& model, Transport& transport, const JunctionMapping& junctions);

/// Adds what the flows bring and take to `external_source_sink`, and solves for
/// `solved_concentration`; a result that is not finite is a RunError. It follows the
/// `temperature_step` of the same step, and the flow and the grid must not change in between.
void transport_constituents(Model& model, Transport& transport, const JunctionMapping& junctions);

}  // namespace pelmaridon
