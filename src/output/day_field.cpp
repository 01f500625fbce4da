#include "output/day_field.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "support/number_parser.hpp"
#include "support/text.hpp"

namespace pelmaridon {

Record DayField::line(double day, std::string_view lead) const {
  Record record;
  record.padded(lead, first_column - 1).fixed(day, width, decimals);
  return record;
}

std::optional<double> DayField::read(std::string_view line) const {
  const std::string_view field = columns(line, first_column, first_column + width - 1);
  return trim(field).empty() ? std::nullopt : parse_real(field);
}

double DayField::as_printed(double day) const { return read(line(day).str()).value_or(day); }

LineJudge DayField::cut_after(double restart_day) const {
  return [field = *this, last_kept = as_printed(restart_day)](std::string_view line) {
    const std::optional<double> day = field.read(line);
    return cut_if(day && *day > last_kept);
  };
}

LineJudge DayField::cut_from(const TimeControl& restart) const {
  if (restart.end_of_run) return cut_after(restart.JDAY);
  return [field = *this, first_cut = as_printed(restart.JDAY)](std::string_view line) {
    const std::optional<double> day = field.read(line);
    return cut_if(day && *day >= first_cut);
  };
}

LineJudge DayField::cut_after_restart(const TimeControl& restart, double next_due_day) const {
  if (restart.end_of_run || restart.before_first_step()) return cut_from(restart);
  // A schedule that is still behind the clock wrote a row in the step that ended on the restart
  // day, which stays. One that is not has its next row at the first step that reaches its day, and
  // not before the end of the first step, as the file proposes it unless an input record or a
  // repetition cuts it short. Rows that showed the restart day before the restart and after it
  // could then only both be where the interval is within a step of the printed day's last digit.
  if (next_due_day <= restart.JDAY) return cut_after(restart.JDAY);
  const double first_step_end = restart.JDAY + restart.DLT / seconds_per_day;
  const bool written_again =
      as_printed(std::max(first_step_end, next_due_day)) <= as_printed(restart.JDAY);
  return written_again ? cut_from(restart) : cut_after(restart.JDAY);
}

bool DayField::shows_later_day(const TimeControl& restart, double day) const {
  return restart.before_first_step() || as_printed(day) > as_printed(restart.JDAY);
}

LineJudge judge_lines_beginning(std::string_view lead, LineJudge judge) {
  return [lead = std::string(lead), judge = std::move(judge)](std::string_view line) {
    return line.starts_with(lead) ? judge(line) : LineFate::keep;
  };
}

LineJudge judge_wrapped_rows(int values, Wrap wrap, LineJudge judge) {
  const int lines_per_row = 1 + std::max(values - 1, 0) / wrap.per_line;
  return [lines_per_row, lines_left = 0, judge = std::move(judge)](std::string_view line) mutable {
    if (lines_left == 0) {
      if (const LineFate fate = judge(line); fate == LineFate::cut || fate == LineFate::ending) {
        return fate;
      }
      lines_left = lines_per_row;
    }
    return --lines_left == 0 ? LineFate::keep : LineFate::undecided;
  };
}

double hours_of(double day) { return (day - std::trunc(day)) * 24.0; }

}  // namespace pelmaridon
