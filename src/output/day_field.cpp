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

LineJudge judge_lines_beginning(std::string_view lead, LineJudge judge) {
  return [lead = std::string(lead), judge = std::move(judge)](std::string_view line) {
    return line.starts_with(lead) ? judge(line) : LineFate::keep;
  };
}

LineJudge judge_wrapped_rows(int values, Wrap wrap, LineJudge judge) {
  const int lines_per_row = 1 + std::max(values - 1, 0) / wrap.per_line;
  return [lines_per_row, lines_left = 0, judge = std::move(judge)](std::string_view line) mutable {
    if (lines_left == 0) {
      if (judge(line) == LineFate::cut) return LineFate::cut;
      lines_left = lines_per_row;
    }
    return --lines_left == 0 ? LineFate::keep : LineFate::undecided;
  };
}

double hours_of(double day) { return (day - std::trunc(day)) * 24.0; }

}  // namespace pelmaridon
