/*
 * Turns day numbers into civil dates and compares them with std::chrono or with text that joins
 * the day, the padded month name and the year. Day 1 is 1 January of the start year, and the
 * fraction of a day does not count. A calendar is started once and then advanced to later days, by
 * a fraction of a day or by years at once.
 */
#include "model/calendar.hpp"

#include <chrono>
#include <string>

#include <gtest/gtest.h>

namespace pelmaridon {
namespace {

std::string date_of(const Calendar& calendar) {
  return std::to_string(calendar.GDAY) + '|' + std::string(calendar.month_name()) + '|' +
         std::to_string(calendar.calendar_year);
}

Calendar started(int year, double JDAY) {
  Calendar calendar{.calendar_year = year};
  start_calendar(calendar, JDAY);
  return calendar;
}

TEST(Calendar, KeepsTheCivilDateThroughTenYearsOfShortAndLongSteps) {
  using namespace std::chrono;
  for (const double step : {0.25, 2.75, 800.0}) {
    Calendar calendar = started(2015, 1);
    for (int n = 0; n * step < 3700; ++n) {
      const double JDAY = 1 + n * step;
      advance_calendar(calendar, JDAY);
      // Day 1 is itself 1 January, so one is taken off: JDAY 3.75 is cut to 3 and gives 3 January.
      const year_month_day civil{sys_days(2015y / January / 1) + days(static_cast<int>(JDAY) - 1)};
      ASSERT_EQ(year(calendar.calendar_year) / calendar.calendar_month / calendar.GDAY, civil)
          << JDAY;
    }
  }
}

TEST(Calendar, StartsInAnyYearAndEveryFourthIsALeapYear) {
  EXPECT_EQ(date_of(started(2001, 60.9)), "1|    March|2001");
  EXPECT_EQ(date_of(started(2100, 60)), "29| February|2100");
  EXPECT_EQ(date_of(started(2004, 366)), "31| December|2004");
  // 2001 and 2002 have 365 days each, which leaves day 1 of 2003.
  EXPECT_EQ(date_of(started(2001, 731)), "1|  January|2003");
  EXPECT_EQ(started(2001, 731).day_of_year, 1);
}

TEST(Calendar, HasNoDateBeforeDayOne) {
  Calendar calendar = started(2021, -1.5);
  advance_calendar(calendar, 0.5);
  EXPECT_EQ(date_of(calendar), "0|         |2021");
  advance_calendar(calendar, 1);
  EXPECT_EQ(date_of(calendar), "1|  January|2021");
}

}  // namespace
}  // namespace pelmaridon
