#pragma once

// The temperature towers and blending groups of a run, as "hm_selective.npt" defines them.

#include <algorithm>
#include <optional>

#include "model/time_series.hpp"
#include "support/error.hpp"
#include "withdrawal/selective/control_period.hpp"
#include "withdrawal/selective/controlled_outlet.hpp"

namespace pelmaridon {

inline constexpr int max_tower_ports = 10;
inline constexpr int max_group_outlets = 10;

/// The temperature at which a tower or a group aims.
struct Target {
  double temperature = 0;  ///< [deg C]
  bool dynamic_on = false;
  std::optional<TimeSeries> series;  ///< of a dynamic target

  /// Takes the value of the last record that is not after `JDAY`.
  void advance_to(double JDAY) {
    if (!series) return;
    series->read_ahead(JDAY);
    temperature = series->value(1);
  }
};

/// Draws the flow of one outlet from one of several ports.
struct Tower {
  Place place;  ///< of the line that names its outlet
  OutletId outlet;
  ControlPeriod period;
  Target target;
  List<double> tower_port_elevation;  ///< from the highest down [m]
  bool tower_auto_lowering_on = false;

  /// 0 for its own release, a segment, or minus a position in the list of outflow outputs.
  int tower_monitor_location = 0;
  double tower_monitor_depth = 0;  ///< in that segment [m]; a negative value names a layer

  bool can_act() const { return outlet.kind != OutletKind::none && !tower_port_elevation.empty(); }
  bool active(const ControlDay& now) const { return can_act() && period.active(now); }
};

/// The rules for one outlet of a blending group. A limit that is not above 0 is no limit.
struct GroupOutlet {
  static constexpr int nonblended_priority = -1;

  OutletId outlet;
  double group_float_depth = 0;   ///< when above 0, it floats this far under the surface [m]
  double group_minimum_flow = 0;  ///< a share of the release up to 1, or minus a flow [m3/s]
  int group_priority = 0;         ///< the two lowest from 0 on are blended
  double group_minimum_head = 0;  ///< [m]
  double group_maximum_head = 0;  ///< [m]
  double group_maximum_flow = 0;  ///< [m3/s]

  /// As much of `flow` as it can pass [m3/s].
  double limited(double flow) const {
    return group_maximum_flow > 0 ? std::min(flow, group_maximum_flow) : flow;
  }
};

/// Shares the release of several outlets of one kind among them.
struct BlendingGroup {
  int number = 0;
  Place outlets_place;
  Place priorities_place;
  OutletKind kind = OutletKind::none;
  ControlPeriod period;
  Target target;
  bool group_above_surface_on = false;  ///< a fixed outlet in the air skims the surface
  bool group_even_split = false;        ///< set two shares its flow evenly, as set one always does
  List<GroupOutlet> outlets;

  bool active(const ControlDay& now) const {
    return kind != OutletKind::none && period.active(now);
  }
};

/// The temperatures at or below which the volume of a waterbody is reported [deg C].
using VolumeCriteria = List<double>;

/// A kind of control that is switched off has an empty list.
struct SelectiveControls {
  double selective_output_interval = 0;  ///< [days]

  List<Tower> towers;
  double tower_update_interval = 0;  ///< [days]

  List<BlendingGroup> groups;
  double blending_update_interval = 0;  ///< [days]
  double blending_tolerance = 0;        ///< on the share of set one [-]

  List<VolumeCriteria> volume_criterion_temperature;  ///< for each waterbody
};

}  // namespace pelmaridon
