#include "withdrawal/selective/tower.hpp"

#include <algorithm>

#include "model/loop_cursors.hpp"
#include "withdrawal/zone_outflow.hpp"

namespace pelmaridon {
namespace {

/// The first of `layers` whose bottom lies deeper than `depth`, or the last.
int layer_at_depth(Range layers, ConstColumn layer_bottom_depth, double depth) {
  int K = layers.first;
  while (K < layers.last && layer_bottom_depth(K) <= depth) ++K;
  return K;
}

class PortChoice {
 public:
  PortChoice(const Model& model, const Tower& tower, const ControlledOutlet& outlet)
      : model_(model),
        tower_(tower),
        outlet_(outlet),
        ports_(tower.tower_port_elevation),
        surface_(model.surface.ELWS(outlet.segment())) {}

  /// `port` may be none of this tower's: the outlet has had none yet, or one of another tower.
  int after(int port) const {
    if (!ports_.numbers().contains(port)) port = first_submerged();

    const double temperature = monitored_temperature();
    if (temperature > target()) port = next_lower(port);
    if (temperature < target() && port > 1) port = higher(port);

    const bool left_dry = ports_(port) > surface_;
    return tower_.tower_auto_lowering_on && left_dry && port < ports_.size() ? port + 1 : port;
  }

 private:
  /// A segment with water in it.
  struct Probe {
    int JB;
    int I;
    Range layers;
  };

  double target() const { return tower_.target.temperature; }
  bool submerged(int port) const { return ports_(port) < surface_; }

  Probe probe() const {
    const int JB = branch_of_segment(model_.branches, tower_.tower_monitor_location);
    const int I = model_.branches(JB).wet_segment(tower_.tower_monitor_location);
    return {JB, I, model_.grid.wet_layers(cursors_of_branch(model_, JB).KT, I)};
  }

  double monitored_temperature() const {
    const int location = tower_.tower_monitor_location;
    if (location == 0) return outlet_.release_temperature();
    if (location < 0) return model_.outputs.withdrawal_output_temperature(-location);

    const auto [JB, I, layers] = probe();
    const double depth = tower_.tower_monitor_depth;
    const int K = depth < 0
                      ? std::min(std::max(static_cast<int>(-depth), layers.first), layers.last)
                      : layer_at_depth(layers, model_.geometry.layer_bottom_depth.slice(I), depth);
    return model_.heat.T2(K, I);
  }

  int first_submerged() const {
    int port = 1;
    while (port < ports_.size() && !submerged(port)) ++port;
    return port;
  }

  int next_lower(int port) const {
    for (const int other : Range{port + 1, ports_.size()}) {
      if (ports_(other) < ports_(port)) return other;
    }
    return port;
  }

  int next_higher(int port) const {
    for (const int other : one_to(port - 1).reversed()) {
      if (ports_(other) > ports_(port)) return other;
    }
    return port;
  }

  /// Goes up only where the water is not expected to be too warm there. Of a mixed outflow that
  /// cannot be told.
  int higher(int port) const {
    const int location = tower_.tower_monitor_location;
    if (location < 0) return port;
    if (location > 0) {
      return submerged(port - 1) && !too_warm_at_dam(port - 1) ? next_higher(port) : port;
    }
    for (const int other : one_to(port - 1)) {
      if (submerged(other) && outlet_.estimate_temperature(ports_(other)) < target()) return other;
    }
    return port;
  }

  /// Only a tower in the dam of the monitored branch looks at the water in front of its port.
  bool too_warm_at_dam(int port) const {
    auto [JB, I, layers] = probe();
    if (tower_.outlet.kind != OutletKind::structure || JB != outlet_.branch()) return false;

    const Grid& grid = model_.grid;
    const int DS = outlet_.segment();
    const double drop = half_segment_drop(model_.branches(JB), grid.segment_length(DS));
    layers.last = std::min(layers.last, grid.segment_bottom_layer(DS));
    const int K = layer_at_depth(layers, model_.geometry.layer_bottom_depth.slice(I),
                                 surface_ - drop - ports_(port));
    return model_.heat.T2(K, DS) >= target();
  }

  const Model& model_;
  const Tower& tower_;
  const ControlledOutlet& outlet_;
  const List<double>& ports_;  ///< their elevations [m]
  double surface_;             ///< [m]
};

}  // namespace

void decide_tower_port(Model& model, const Tower& tower) {
  const ControlledOutlet outlet(model, tower.outlet);
  int& port = outlet.control().tower_port;
  port = PortChoice(model, tower, outlet).after(port);
  outlet.elevation() = tower.tower_port_elevation(port);
}

}  // namespace pelmaridon
