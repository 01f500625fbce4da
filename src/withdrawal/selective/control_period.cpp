/*
 * Puts the clock and a control's dates on one scale, Julian or yearly, to find its next start.
 */
#include "withdrawal/selective/control_period.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pelmaridon {

ControlDay::ControlDay(double julian_day, const Calendar& calendar)
    : JDAY(julian_day),
      year_origin(std::trunc(julian_day) - calendar.day_of_year),
      year_length(calendar.leap_year() ? 366 : 365) {}

double ControlPeriod::next_start(const ControlDay& now) const {
  if (day(now) < start_day) return yearly ? now.year_origin + start_day : start_day;

  const bool all_year = start_day <= 1 && end_day >= now.year_length + 1;
  if (!yearly || all_year) return std::numeric_limits<double>::infinity();
  // On day 150 of a 365-day year, a yearly start on day 100 gives `year_origin` + 465.
  return now.year_origin + now.year_length + std::max(start_day, 1.0);
}

}  // namespace pelmaridon
