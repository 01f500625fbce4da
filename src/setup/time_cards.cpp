#include <algorithm>
#include <array>
#include <cmath>

#include "setup/control_cards.hpp"
#include "setup/field_bounds.hpp"

namespace pelmaridon {

FieldTable time_card_ranges() {
  using namespace bounds;
  static const auto table = std::to_array<FieldRange>({
      {"calendar_year", any_year},
      {"time_step_schedule_count", least_one},
      {"start_day", julian_day},
      {"end_day", julian_day},
      {"DLTMIN", step_seconds},
      {"time_step_schedule_days", julian_day},
      {"max_time_steps", step_seconds},
      {"time_step_fractions", step_fraction},
  });
  return table;
}

namespace {

constexpr double default_shortest_step = 0.001;  ///< [s]

/// Beyond this day the clock, held in seconds, could no longer resolve the shortest step.
constexpr double farthest_day = 1.0e8;

void read_run_period(CardReader& cards, Model& model) {
  constexpr std::string_view too_far = "must lie within 100 million days of day 0";
  TimeControl& time = model.time;
  cards.single("run period")
      .real("start_day", time.start_day)
      .require(std::abs(time.start_day) <= farthest_day, too_far)
      .real("end_day", time.end_day)
      .require(std::abs(time.end_day) <= farthest_day, too_far)
      // Such a run would take no step, and leave every output with its header alone. A run that
      // goes on from a restart file starts on the file's day instead, and its end is held to that.
      .require_later(
          [&model] {
            return model.options.restart_input_on || model.time.end_day >= model.time.start_day;
          },
          "must not be before start_day")
      .integer("calendar_year", model.calendar.calendar_year);
}

/// How many periods the run can come to use: those that begin by its end, and the one after them
/// when it interpolates towards it.
int periods_in_use(const TimeStepSchedule& schedule, double end_day) {
  int count = 1;
  while (count < schedule.periods.size() && schedule.periods(count + 1).day <= end_day) ++count;
  return schedule.interpolate_time_step_on ? count + 1 : count;
}

}  // namespace

void read_time_cards(CardReader& cards, Model& model) {
  read_run_period(cards, model);

  TimeStepSchedule& schedule = model.step_schedule;
  int count = 0;
  cards.single("time step")
      .count("time_step_schedule_count", count, "max_output_dates",
             model.dimensions.max_output_dates)
      .require(count >= 1, "must be at least 1")
      .real("DLTMIN", model.time.DLTMIN)
      .word("interpolate_time_step_switch", schedule.interpolate_time_step_on);
  if (model.time.DLTMIN <= 0) model.time.DLTMIN = default_shortest_step;

  cards.list("time-step days", one_to(count), [&](Row row, int /*number*/) {
    row.real("time_step_schedule_days", schedule.periods.push_back({}).day);
  });
  const int used = periods_in_use(schedule, model.time.end_day);
  cards.list("longest time steps", one_to(count), [&](Row row, int number) {
    TimeStepPeriod& period = schedule.periods(number);
    row.real("max_time_steps", period.max_time_step)
        .require(period.max_time_step > 0 || number > used, "must be above 0")
        .keep_field_place(period.max_time_step_place);
  });
  cards.list("time-step fractions", one_to(count), [&](Row row, int number) {
    double& fraction = schedule.periods(number).time_step_fraction;
    row.real("time_step_fractions", fraction)
        .require(fraction > 0 || number > used, "must be above 0");
    // A step longer than the stable one would be rejected and proposed again for ever.
    fraction = std::min(fraction, 1.0);
  });
}

}  // namespace pelmaridon
