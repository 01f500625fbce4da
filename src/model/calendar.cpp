/*
 * Keeps the calendar date in step with the Julian day of the clock: the start sets the day count,
 * later calls add the midnights passed, and both have `gregorian_date` turn the count into a date.
 */
#include "model/calendar.hpp"

#include <array>

namespace pelmaridon {

std::string_view Calendar::month_name() const {
  static constexpr std::array<std::string_view, 13> names{
      "         ", "  January", " February", "    March", "    April", "      May", "     June",
      "     July", "   August", "September", "  October", " November", " December"};
  return names.at(calendar_month);
}

void gregorian_date(Calendar& calendar) {
  const auto leap_day = [&calendar] { return calendar.leap_year() ? 1 : 0; };
  // Day 800 of 2003 becomes day 435 of 2004, then day 69 of 2005, which is 10 March.
  while (calendar.day_of_year > 365 + leap_day()) {
    calendar.day_of_year -= 365 + leap_day();
    ++calendar.calendar_year;
  }
  if (calendar.day_of_year <= 0) return;

  const std::array month_lengths{31, 28 + leap_day(), 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  calendar.calendar_month = 1;
  calendar.GDAY = calendar.day_of_year;
  for (const int length : month_lengths) {
    if (calendar.GDAY <= length) break;
    calendar.GDAY -= length;
    ++calendar.calendar_month;
  }
}

void start_calendar(Calendar& calendar, double JDAY) {
  calendar.day_of_year = static_cast<int>(JDAY);
  calendar.next_whole_day = calendar.day_of_year + 1;
  gregorian_date(calendar);
}

void advance_calendar(Calendar& calendar, double JDAY) {
  // With `next_whole_day` at 11, a clock at 12.3 has passed 12 - 11 + 1 = 2 midnights.
  const int midnights = static_cast<int>(JDAY) - calendar.next_whole_day + 1;
  if (midnights <= 0) return;
  calendar.day_of_year += midnights;
  calendar.next_whole_day += midnights;
  gregorian_date(calendar);
}

}  // namespace pelmaridon
