#pragma once

#include <optional>
#include <string_view>

#include "model/output_settings.hpp"
#include "model/time_control.hpp"
#include "output/file_set.hpp"
#include "support/record.hpp"

namespace pelmaridon {

/// Where and how a line of results shows its Julian day. A restarted run finds its place in the
/// file by this field, and has to compare days as they are printed, not as they were.
struct DayField {
  int first_column = 1;
  int width = 10;
  int decimals = 3;

  /// A line that holds `lead`, then the day in its place.
  [[nodiscard]] Record line(double day, std::string_view lead = {}) const;

  /// The day of a line; nothing when the field holds no number.
  [[nodiscard]] std::optional<double> read(std::string_view line) const;

  /// The day rounded as the field shows it.
  [[nodiscard]] double as_printed(double day) const;

  /// Cuts a file at the first line that shows a later day than `restart_day`.
  [[nodiscard]] LineJudge cut_after(double restart_day) const;

  /// For rows that the first step of a restarted run writes again: cuts the file at the first line
  /// that shows the restart day or a later one. A run that goes on from a file of its end day takes
  /// no step, and keeps the rows of that day.
  [[nodiscard]] LineJudge cut_from(const TimeControl& restart) const;

  /// For rows on the days of a schedule, whose first row after the restart is due at
  /// `next_due_day`: keeps the rows that show the restart day, as the run before the restart left
  /// them, unless that first row may show the day too, as it can in steps shorter than the printed
  /// day's last digit; it is then written again. A restart from before the first step keeps no row
  /// of its day, and one from the end day all.
  [[nodiscard]] LineJudge cut_after_restart(const TimeControl& restart, double next_due_day) const;
  [[nodiscard]] LineJudge cut_after_restart(const TimeControl& restart,
                                            const OutputSchedule& schedule) const {
    return cut_after_restart(restart, schedule.next_due_day());
  }

  /// Whether the first step of a restarted run, which ends on `day`, shows a later day than the
  /// restart: only then does it add a row of its own. The rows that show the restart day are those
  /// of the run before the restart, or those that the schedule writes again.
  [[nodiscard]] bool shows_later_day(const TimeControl& restart, double day) const;
};

/// Lets `judge` see only the lines that begin with `lead`, and keeps the others.
[[nodiscard]] LineJudge judge_lines_beginning(std::string_view lead, LineJudge judge);

/// For rows of `values` values that may run over several lines: lets `judge` see only the first
/// line of each, and drops a last row that is not whole.
[[nodiscard]] LineJudge judge_wrapped_rows(int values, Wrap wrap, LineJudge judge);

/// The fate of a line in a file that has nothing undecided.
[[nodiscard]] constexpr LineFate cut_if(bool condition) {
  return condition ? LineFate::cut : LineFate::keep;
}

/// The hours since midnight of a Julian day, or the hours beyond the whole days of a duration.
[[nodiscard]] double hours_of(double day);

}  // namespace pelmaridon
