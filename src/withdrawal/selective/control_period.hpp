#pragma once

#include "model/calendar.hpp"

namespace pelmaridon {

/// The model's clock on the two scales that the dates of a control may use.
struct ControlDay {
  ControlDay(double julian_day, const Calendar& calendar);

  double JDAY;
  double year_origin;  ///< the Julian day that is day 0 of the present year
  int year_length;     ///< [days]
};

/// When a tower or a blending group is in charge: from its start day up to, but not on, its end
/// day.
struct ControlPeriod {
  bool yearly = false;  ///< the days are those of every year, not Julian days
  double start_day = 0;
  double end_day = 0;

  /// The present day on the scale of these dates.
  double day(const ControlDay& now) const { return yearly ? now.JDAY - now.year_origin : now.JDAY; }

  bool active(const ControlDay& now) const { return start_day <= day(now) && day(now) < end_day; }

  /// The Julian day on which the control next takes charge; infinite if it never does again.
  double next_start(const ControlDay& now) const;

  /// Compares the days as they are written, yearly or not.
  bool overlaps(const ControlPeriod& other) const {
    return start_day < other.end_day && other.start_day < end_day;
  }
};

}  // namespace pelmaridon
