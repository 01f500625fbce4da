#include "boundary/series/series_days.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "model/constants.hpp"
#include "support/error.hpp"
#include "support/text.hpp"
#include "support/text_reader.hpp"

namespace pelmaridon {
namespace {

/// A step that a record cuts ends up to a second after that record's day, and the run ends after
/// the step that reaches the end day. So a record less than a second before the end day may or may
/// not come due; one earlier than that is certain to. The second second covers the rounding of
/// the clock.
constexpr double overrun_seconds = 2.0;

std::string day_text(double day) { return "day " + number_text(day); }

std::string line_of(const Place& place, const std::string& reason) {
  return place.describe() + ": " + reason;
}

/// Before its first record a stepwise series holds that record, and an interpolated one follows the
/// line through its first two backwards, wherever that leads.
void warn_of_late_start(const TimeSeries& series, double start, Warnings& warnings) {
  if (!(series.first_day() > start)) return;
  const std::string reason = "the series begins at " + day_text(series.first_day()) +
                             ", after the run starts at " + day_text(start) +
                             ", and is extended back from its first records";
  warnings.input.add(series.first_day_place(), reason);
  warnings.doubtful_inputs.push_back(line_of(series.first_day_place(), reason));
}

SeriesReach reach_of(const TimeSeries& series, const Directory& directory, double day) {
  TextReader file(directory, series.file_name());
  file.skip_lines(series_header_lines, "the header");
  return series.reach(std::move(file), day);
}

}  // namespace

void check_series_days(const SeriesFiles& series, const Directory& directory,
                       const TimeControl& time, Warnings& warnings) {
  const double start = time.JDAY;
  for (const std::vector<TimeSeries>* group : {&series.pacing, &series.waiting}) {
    for (const TimeSeries& one : *group) warn_of_late_start(one, start, warnings);
  }

  // A series is read past when the run brings it up to date on or after the day of its last
  // record. The run does so at the start and whenever a later record of a pacing series comes due
  // (the first one is in force from the opening); a pacing record before this day is certain to
  // come due.
  const double certainly_due = time.end_day - overrun_seconds / seconds_per_day;
  const std::string short_of_end =
      ", and the run to " + day_text(time.end_day) + " would need a later record";
  std::vector<std::pair<Place, std::string>> short_series;
  double latest_update = start;
  for (const TimeSeries& one : series.pacing) {
    const SeriesReach reach = reach_of(one, directory, certainly_due);
    if (!reach.known) continue;
    latest_update = std::max(latest_update, reach.latest_reading_day);
    if (reach.reaches) continue;
    short_series.emplace_back(
        reach.last_day, "the series reaches only to " + day_text(reach.latest_day) + short_of_end);
  }
  // The others are brought up to date only with the pacing series, so after the last such update
  // they may run out unread.
  for (const TimeSeries& one : series.waiting) {
    const SeriesReach reach = reach_of(one, directory, certainly_due);
    if (!reach.known || reach.reaches || reach.latest_day > latest_update) continue;
    short_series.emplace_back(
        reach.last_day, "the series reaches only to " + day_text(reach.latest_day) + short_of_end +
                            " on " + day_text(latest_update) + ", when other series move on");
  }
  if (short_series.empty()) return;

  // A line for each series, so that all of them can be mended before the next run.
  std::string reason = short_series.front().second;
  for (auto other = short_series.begin() + 1; other != short_series.end(); ++other) {
    reason += '\n' + line_of(other->first, other->second);
  }
  short_series.front().first.reject(reason);
}

}  // namespace pelmaridon
