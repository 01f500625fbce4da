/*
 * Runs the transport of one step in two calls, heat first and constituents after it. Each gathers
 * the sources of all branches before it solves branch by branch. The temperature step also
 * refreshes the masks and factors the vertical systems, and the constituents use both again as
 * they stand.
 */
#include "transport/transport.hpp"

#include "boundary/junctions/junction_mapping.hpp"
#include "transport/finite_check.hpp"
#include "transport/flow_sources.hpp"

namespace pelmaridon {

Transport::Transport(Model& model)
    : heat_exchange_(model),
      masks_(model.dimensions.shape()),
      vertical_(model.dimensions.shape()),
      temperature_(model.dimensions.shape()),
      constituents_(model) {}

// A junction is a source in another branch, so all sources are in place before any branch moves.

void temperature_step(Model& model, Transport& transport, const JunctionMapping& junctions) {
  for (const int JW : model.waterbodies.numbers()) transport.heat_exchange_.add_sources(model, JW);
  for (const LoopCursors at : each_branch(model)) {
    book_flow_volumes(model, at);
    add_flow_heat(model, at);
    junctions.exchange_head_heat(model, at);
  }

  // A face that has just closed would otherwise keep its last flux, which the sweep would go on
  // adding to the cells.
  if (transport.masks_.refresh(model)) transport.temperature_.close_all_faces();
  for (const LoopCursors at : each_branch(model)) {
    // The sweep ends by solving with these factors, so they have to be those of this step.
    transport.vertical_.factor(model, at);
    transport.temperature_.advance(model, at, transport.masks_, transport.vertical_);
    require_finite_temperature(model, at);
  }
}

void transport_constituents(Model& model, Transport& transport, const JunctionMapping& junctions) {
  // Leaves at once, so external_source_sink gets no flow loads when no constituent is active.
  if (model.constituents.active_constituent_list.empty()) return;
  for (const LoopCursors at : each_branch(model)) {
    add_flow_loads(model, at);
    junctions.exchange_head_constituents(model, at);
  }

  for (const LoopCursors at : each_branch(model)) {
    transport.constituents_.advance(model, at, transport.masks_, transport.vertical_);
    require_finite_concentrations(model, at);
  }
}

}  // namespace pelmaridon
