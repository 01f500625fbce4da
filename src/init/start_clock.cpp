#include "init/start_clock.hpp"

#include <algorithm>
#include <cmath>

namespace pelmaridon {
namespace {

void start_schedule(OutputSchedule& schedule, double start_day) {
  for (double& date : schedule.dates) date = std::max(date, start_day);
  schedule.next_output_day = schedule.dates.empty() ? start_day : schedule.dates(1);
}

void start_output_schedules(Model& model) {
  const double start_day = model.time.start_day;
  for (Waterbody& waterbody : model.waterbodies) {
    WaterbodyOutputs& outputs = waterbody.outputs;
    for (WaterbodyOutput* output : {&outputs.snapshot, &outputs.profile, &outputs.spreadsheet,
                                    &outputs.vector, &outputs.contour, &outputs.kinetic_flux}) {
      start_schedule(*output, start_day);
    }
    start_schedule(outputs.screen, start_day);
  }
  start_schedule(model.outputs.time_series, start_day);
  start_schedule(model.outputs.withdrawal_output, start_day);
  start_schedule(model.outputs.restart, start_day);
}

void start_time_steps(TimeControl& time, TimeStepSchedule& schedule) {
  time.JDAY = time.start_day;
  time.elapsed_seconds = time.start_day * seconds_per_day;
  time.DLT = time.unlimited_time_step = time.MINDLT = schedule.periods(1).max_time_step;
  for (TimeStepPeriod& period : schedule.periods) period.day = std::max(period.day, time.start_day);
}

/// The restart file does not hold this clock, but its days are evenly spaced from the first on.
void start_auxiliary_schedule(OutputSchedule& schedule, const Model& model) {
  if (schedule.dates.empty()) return;
  const TimeControl& time = model.time;
  const double frequency = schedule.frequency();
  double& next = schedule.next_output_day = schedule.dates(1);
  if (!model.options.restart_input_on || !(frequency > 0)) return;
  // Summed as the first run summed it, a day on the very end of a step falls on the same side.
  for (int step = 0; step < time.NIT && next <= time.JDAY; ++step) next += frequency;
  // That run, with one output a step, may not have caught up with an early first date. One that
  // was stopped before its first step wrote nothing, and so is owed the output of the first date.
  if (model.restarted_after_a_step() && next <= time.JDAY) {
    next += (std::floor((time.JDAY - next) / frequency) + 1.0) * frequency;
  }
}

}  // namespace

void start_clock(Model& model) {
  TimeControl& time = model.time;
  TimeStepSchedule& schedule = model.step_schedule;
  const bool restart = model.options.restart_input_on;
  if (!restart) {
    start_time_steps(time, schedule);
    start_output_schedules(model);
  }
  start_auxiliary_schedule(model.outputs.aux_output, model);
  start_calendar(model.calendar, time.JDAY);

  const TimeStepPeriod& period = schedule.periods(schedule.time_step_schedule_cursor);
  time.max_time_step = period.max_time_step;
  time.time_step_fraction = period.time_step_fraction;
  time.stable_time_step = time.max_time_step / time.time_step_fraction;

  time.ELTMJD = time.JDAY - time.start_day;
  // A run ends with the step that reaches its end day, and a restart file written at the end of
  // that step has nothing left to do. One written before the first step still owes it, as the
  // fresh start whose start day is its end day takes one step.
  time.end_of_run =
      model.restarted_after_a_step() ? time.JDAY >= time.end_day : time.JDAY > time.end_day;
  time.kinetics_update_interval = std::max(time.kinetics_update_interval, 1);
  time.kinetics_update_now =
      model.options.constituents_active && time.NIT % time.kinetics_update_interval == 0;
}

}  // namespace pelmaridon
