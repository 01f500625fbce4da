#pragma once

// What selective withdrawal carries from step to step. A restart restores the clocks and, for every
// outlet and withdrawal of the control file, its elevation, `release.temperature`, `blend_fraction`
// and `tower_port`; and `withdrawal_output_temperatures`, which a tower may monitor.

namespace pelmaridon {

/// The Julian days on which the next events are due.
struct SelectiveClocks {
  double next_blending_update_day = 0;
  double next_selective_output_day = 0;
  double next_tower_update_day = 0;
  bool restored = false;  ///< they come from a restart file, and are not to be started anew
};

/// The hold that blending groups and temperature towers have on one outlet or withdrawal.
struct OutletControl {
  double card_elevation = 0;  ///< of the control file, to which it returns when let go [m]
  double blend_fraction = 0;  ///< of its group's release, as of the last update [-]
  int tower_port = 0;         ///< 0 until one has been chosen
};

}  // namespace pelmaridon
