#pragma once

#include "support/array.hpp"
#include "support/error.hpp"

namespace pelmaridon {

/// The model's clock and the state of the step control.
struct TimeControl {
  double start_day = 0;
  double end_day = 0;
  double JDAY = 0;             ///< Julian day
  double elapsed_seconds = 0;  ///< `JDAY` in seconds
  double ELTMJD = 0;           ///< days since the start day
  bool end_of_run = false;

  double DLT = 0;                  ///< the step in hand [s]
  double DLTMIN = 0;               ///< the shortest step allowed [s]
  double step_start_dlt = 0;       ///< `DLT` before any repetition [s]
  double max_time_step = 0;        ///< of the schedule period in force [s]
  double time_step_fraction = 0;   ///< safety factor on `stable_time_step`, at most 1 [-]
  double stable_time_step = 0;     ///< the stability limit found by the last check [s]
  double unlimited_time_step = 0;  ///< the last step not cut to meet an input record [s]
  double next_input_day = 0;       ///< of the earliest input record not yet in force

  int NIT = 0;        ///< accepted steps
  int NV = 0;         ///< repeated steps
  double DLTAV = 0;   ///< mean step [s]
  double MINDLT = 0;  ///< shortest step of the run [s]
  double JDMIN = 0;   ///< its day
  int KMIN = 1;       ///< layer of the cell that set it
  int IMIN = 1;       ///< segment of that cell
  int KLOC = 1;       ///< layer of the cell that limited this step
  int ILOC = 1;       ///< segment of that cell

  int kinetics_update_interval = 1;  ///< steps between updates of the kinetic rates, at least 1
  bool kinetics_update_now = false;

  /// Whether no step has been accepted yet: a restart file written then holds the very start.
  [[nodiscard]] bool before_first_step() const { return NIT == 0; }
};

/// The limits of the time step from one day on.
struct TimeStepPeriod {
  double day = 0;
  double max_time_step = 0;       ///< [s]
  double time_step_fraction = 0;  ///< at most 1 [-]
  Place max_time_step_place;      ///< where the control file gives the longest step
};

struct TimeStepSchedule {
  List<TimeStepPeriod> periods;
  int time_step_schedule_cursor = 1;  ///< the period in force
  bool interpolate_time_step_on = false;
};

struct RunStatistics {
  double cpu_start_seconds = 0;
  double cpu_seconds = 0;
  int active_cell_count = 0;
  int max_active_cells = 0;
  int min_active_cells = 0;
  double min_layer_height = 1.0e10;    ///< [m]
  double max_layer_height = 0;         ///< [m]
  double min_segment_length = 1.0e10;  ///< [m]
  double max_segment_length = 0;       ///< [m]
  bool volume_error_told = false;      ///< the first error of the volume balance, once a run
  bool porosity_floor_told = false;    ///< the first cell that plants fill, once a run
};

}  // namespace pelmaridon
