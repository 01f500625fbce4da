#pragma once

#include <string>

namespace pelmaridon {

/// A local date and time of day.
struct WallTime {
  int year = 0;   ///< with its century
  int month = 0;  ///< 1 .. 12
  int day = 0;    ///< 1 .. 31
  int hour = 0;
  int minute = 0;
  int second = 0;

  /// Reads the clock.
  [[nodiscard]] static WallTime now();

  /// "hh:mm:ss".
  [[nodiscard]] std::string time_text() const;

  /// "MM/DD/YY".
  [[nodiscard]] std::string date_text() const;

  /// "hh:mm:ss on MM/DD/YY".
  [[nodiscard]] std::string time_and_date_text() const;
};

/// Processor time used so far by the whole process [s].
[[nodiscard]] double process_cpu_seconds();

}  // namespace pelmaridon
