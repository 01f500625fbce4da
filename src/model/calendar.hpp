#pragma once

#include <string_view>

namespace pelmaridon {

/// The date of the model's clock. Every fourth year is a leap year, whatever the century.
struct Calendar {
  int calendar_year = 0;
  int day_of_year = 0;     ///< 1 is the first of January
  int next_whole_day = 0;  ///< the Julian day on which `day_of_year` next moves
  int calendar_month = 0;  ///< 1 to 12; 0 before the first day of the start year
  int GDAY = 0;            ///< day of the month

  bool leap_year() const { return calendar_year % 4 == 0; }

  /// The English name, right-justified in 9 characters.
  std::string_view month_name() const;
};

/// Carries `day_of_year` over into later years where it must, and finds its month and day.
void gregorian_date(Calendar& calendar);

/// Sets a calendar that holds the start year to the Julian day `JDAY`.
void start_calendar(Calendar& calendar, double JDAY);

/// Moves on by every midnight that the clock has passed.
void advance_calendar(Calendar& calendar, double JDAY);

}  // namespace pelmaridon
