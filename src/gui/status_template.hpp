/*
 * Numbers the controls of the run-status window, so that the code that fills it and switches its
 * buttons can address them, and declares the source of its layout. Fields and buttons are reached
 * through one dialog by number alone, so a value must stay unique across both enums.
 */
#pragma once

#include "gui/dialog_template.hpp"

namespace pelmaridon {

inline constexpr ControlId status_window_id = 101;

namespace field {
// The values do not follow the listing, so each is written out: an entry added after minimum_step
// = 1000 without a value would take 1001, which is minimum_step_cell.
enum Id : ControlId {
  gregorian_date = 1003,
  julian_day = 1002,
  julian_hours = 1013,
  elapsed_days = 1014,
  elapsed_hours = 1017,
  step = 1005,
  step_cell = 1007,
  minimum_step = 1000,
  minimum_step_cell = 1001,
  minimum_step_day = 1016,
  minimum_step_hours = 1015,
  average_step = 1008,
  iterations = 1039,
  violations = 1009,
  violation_percent = 1049,

  air_temperature = 1010,
  dew_point = 1018,
  wind_speed = 1020,
  wind_direction = 1019,
  cloud_cover = 1022,
  equilibrium_temperature = 1021,
  heat_exchange = 1023,
  solar_radiation = 1024,

  start_time = 1025,
  current_time = 1026,
  end_time = 1027,
  cpu_minutes = 1052,

  surface_layer = 1029,
  surface_elevation = 1012,
  minimum_deviation = 1011,
  deviation_segment = 1028,

  branch_flow = 1034,
  branch_temperature = 1033,
  distributed_flow = 1032,
  distributed_temperature = 1030,
  tributary_flow = 1031,
  tributary_temperature = 1035,
  spillway_flow = 1055,
  gate_flow = 1047,
  pump_flow = 1056,
  pipe_flow = 1058,
  outlet_flow = 1037,
  withdrawal_flow = 1046,

  run_directory = 1054,
  status = 1038,
  progress = 1060,
};
}  // namespace field

namespace button {
enum Id : ControlId {
  run = 1040,
  stop = 1036,
  restart = 1042,
  close = 1041,

  idle = 1051,
  lowest = 1044,
  low = 1043,
  normal = 1050,
  high = 1045,
  highest = 1048,
};
}  // namespace button

/// The layout of the run-status window.
DialogTemplate status_template();

}  // namespace pelmaridon
