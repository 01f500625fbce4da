// The far side of an internal head: the water, heat and mass that a branch end drew or delivered in
// the last step are taken from, or given to, the segment that it meets.

#include <algorithm>

#include "boundary/junctions/junction_mapping.hpp"

namespace pelmaridon {
namespace {

/// The layers of the branch in which water crosses: those that are wet on both sides of the face,
/// and any that has closed since water last passed it.
Range crossing_layers(const Grid& grid, const Junction& junction) {
  Range layers = junction.end_layers().layers;
  const int open_to = grid.segment_bottom_layer(junction.boundary_segment());
  while (layers.last > open_to && junction.end().layer_volume(layers.last) == 0.0) --layers.last;
  return layers;
}

/// Within a waterbody the layers match. Calls `deliver(K, far layer, rate)`, where `rate` turns an
/// amount that passed downstream in the last step into a source of the far cell [1/s].
template <class Deliver>
void match_layers(const Model& model, const Junction& junction, Deliver deliver) {
  const int far_bottom = model.grid.segment_bottom_layer(junction.far_segment());
  const double rate = junction.outward() / model.time.DLT;
  for (const int K : crossing_layers(model.grid, junction)) {
    deliver(K, std::min(K, far_bottom), rate);
  }
}

void book_in_far_branch(Model& model, const Junction& junction) {
  double volume = 0.0;
  double energy = 0.0;
  for (const int K : crossing_layers(model.grid, junction)) {
    volume += junction.end().layer_volume(K);
    energy += junction.end().layer_energy(K);
  }
  Branch& far = model.branches(junction.end().head_branch);
  if (junction.side() == Side::upstream) {
    far.volumes.branch_upstream_head_volume -= volume;
    far.energies.branch_upstream_head_energy -= energy;
  } else {
    far.volumes.branch_downstream_head_volume += volume;
    far.energies.branch_downstream_head_energy += energy;
  }
}

}  // namespace

void JunctionMapping::exchange_head_volumes(Model& model, const LoopCursors& at) {
  for (InternalHead& head : heads_of_branch_(at.JB)) {
    const Junction junction(model, at.JB, head.side);
    if (!junction.within_waterbody()) {
      map_head_flows(model, junction, head.crossings);
      continue;
    }
    const Column source = model.hydro.cell_flow_source_sink.slice(junction.far_segment());
    match_layers(model, junction, [&](int K, int far_layer, double rate) {
      source(far_layer) += junction.end().layer_volume(K) * rate;
    });
  }
}

/// The net flow of a far layer carries the mean, by cross-section, of the branch's cells that face
/// that layer on the upwind side.
void JunctionMapping::map_head_flows(Model& model, const Junction& junction,
                                     std::vector<Crossing>& crossings) {
  const int E = junction.end_segment();
  LayerStack end = junction.end_layers();
  end.layers = crossing_layers(model.grid, junction);
  overlap_layers(end, junction.far_layers(), UnderBed::joins_bottom_layer, slices_);
  weigh_by_area(slices_, model.geometry.geometry_width.slice(E),
                model.geometry.cell_area_2(end.layers.first, E));

  crossings.clear();
  for_each_receiver(slices_, [&](int far_layer, std::span<const LayerOverlap> slices) {
    double volume = 0.0;
    for (const LayerOverlap& slice : slices) {
      volume += slice.share * junction.end().layer_volume(slice.source);
    }
    const double flow = junction.outward() * volume / model.time.DLT;
    model.hydro.cell_flow_source_sink(far_layer, junction.far_segment()) += flow;

    const int upwind = volume >= 0.0 ? junction.face() : junction.face() + 1;
    for (const LayerOverlap& slice : slices) {
      crossings.push_back({far_layer, flow * slice.weight, slice.source, upwind});
    }
  });
}

void JunctionMapping::exchange_head_heat(Model& model, const LoopCursors& at) const {
  for (const InternalHead& head : heads_of_branch_(at.JB)) {
    const Junction junction(model, at.JB, head.side);
    const Column source = model.heat.cell_heat_source_sink.slice(junction.far_segment());
    if (junction.within_waterbody()) {
      match_layers(model, junction, [&](int K, int far_layer, double rate) {
        source(far_layer) += junction.end().layer_energy(K) * rate;
      });
    } else {
      for (const auto [far_layer, flow, K, I] : head.crossings) {
        source(far_layer) += flow * model.heat.T2(K, I);
      }
    }
    book_in_far_branch(model, junction);
  }
}

void JunctionMapping::exchange_head_constituents(Model& model, const LoopCursors& at) const {
  ConstituentState& state = model.constituents;
  for (const InternalHead& head : heads_of_branch_(at.JB)) {
    const Junction junction(model, at.JB, head.side);
    const int F = junction.far_segment();
    if (junction.within_waterbody()) {
      match_layers(model, junction, [&](int K, int far_layer, double rate) {
        for (const int c : state.active_constituent_list) {
          state.external_load(far_layer, F, c) += junction.end().layer_mass(K, c) * rate;
        }
      });
    } else {
      for (const auto [far_layer, flow, K, I] : head.crossings) {
        for (const int c : state.active_constituent_list) {
          state.external_load(far_layer, F, c) += flow * state.constituent_concentration(K, I, c);
        }
      }
    }
  }
}

}  // namespace pelmaridon
