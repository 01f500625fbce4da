#include "boundary/series/series_days.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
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

constexpr double never = std::numeric_limits<double>::infinity();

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
  warnings.input.add_likely_cause(series.first_day_place(), reason);
}

bool is_meteorology(const TimeSeries& series) {
  const std::vector<std::string>& names = series.layout().names;
  return names.size() >= 2 && names[0] == "air_temperature" && names[1] == "dew_point_temperature";
}

/// Values that a line holds after its first 8 columns, a field begun counting as one.
int values_on(std::string_view line) {
  return std::max(0, static_cast<int>(trim_right(line).size()) - 1) / TextReader::field_width;
}

/// A weather record that holds more values than are read most likely has a column put in front of
/// some of them, which moves each later one onto the wrong quantity: its warnings say so.
class RecordLength {
 public:
  explicit RecordLength(int values_read) : read_(values_read) {}

  void look_at(int number, const TextReader& at) {
    if (number == 1) held_ = std::max(held_, values_on(at.line()));
  }

  /// Empty when no record is longer than what is read.
  std::string note() const {
    if (held_ <= read_) return "";
    return " The records hold up to " + std::to_string(held_) + " values after the day, where " +
           std::to_string(read_) +
           " are read: a column put in front of them moves each later one onto the wrong quantity";
  }

 private:
  int read_;
  int held_ = 0;
};

/// Air saturated with vapour has its dew point at the air temperature, and a little above it in a
/// record only through rounding or a passing supersaturation. Above it in most records, the two
/// columns have most likely changed places, and the surface heat budget takes each for the other.
class DewPointCheck {
 public:
  /// At the dew point of a record, the second value, with the air temperature before it.
  void look_at(int number, double value, const TextReader& at) {
    if (number == 1) air_ = value;
    if (number != 2) return;
    ++records_;
    if (!(value > air_)) return;
    if (above_ == 0) {
      // Both columns, which is where the mistake is.
      first_ = at.place();
      first_.first_column = 9;
      first_.field = "air_temperature and dew_point_temperature";
      first_.text = pad_right(columns(at.line(), first_.first_column, first_.last_column),
                              first_.last_column - first_.first_column + 1);
    }
    ++above_;
  }

  void report(Warnings& warnings, const std::string& length_note) const {
    if (2 * above_ <= records_) return;
    warnings.input.add(first_, "the dew point is above the air temperature in " +
                                   std::to_string(above_) + " of the " + std::to_string(records_) +
                                   " records read at start, the first of them here; are the two "
                                   "columns in each other's place?" +
                                   length_note);
  }

 private:
  int records_ = 0;
  int above_ = 0;
  double air_ = 0;
  Place first_;
};

/// Counts, for each range of a series, the records whose values go beyond it, and keeps the place
/// of the first of them, or of the largest. Also sees whether the first value is ever other than 0.
class RangeCheck {
 public:
  explicit RangeCheck(const std::vector<ValueRange>& ranges)
      : ranges_(ranges), beyond_(ranges.size()) {
    for (std::size_t n = 0; n < ranges.size(); ++n) {
      const ValueRange& range = ranges[n];
      if (range.last >= static_cast<int>(ranges_of_value_.size())) {
        ranges_of_value_.resize(range.last + 1);
      }
      for (const int number : Range{range.first, range.last}) {
        ranges_of_value_[number].push_back(n);
      }
    }
  }

  /// Value 1 begins a record.
  void look_at(int number, double value, const TextReader& at) {
    if (number == 1) {
      ++record_;
      if (value != 0) first_value_taken_ = true;
    }
    if (number >= static_cast<int>(ranges_of_value_.size())) return;
    for (const std::size_t n : ranges_of_value_[number]) {
      const ValueRange& range = ranges_[n];
      if (value >= range.low && value <= range.high) continue;
      Beyond& beyond = beyond_[n];
      if (beyond.last_record != record_) ++beyond.count;
      beyond.last_record = record_;
      if (range.at_largest ? std::abs(value) > beyond.size : beyond.place.file.empty()) {
        beyond.place = at.place();
        beyond.size = std::abs(value);
      }
    }
  }

  void count_record() { ++records_; }

  /// Whether value `number` of some record is beyond a range.
  bool beyond(int number) const {
    for (std::size_t n = 0; n < ranges_.size(); ++n) {
      const ValueRange& range = ranges_[n];
      if (range.cause_only) continue;
      if (number >= range.first && number <= range.last && beyond_[n].count > 0) return true;
    }
    return false;
  }

  /// Whether a record read at start has a first value other than 0.
  bool first_value_taken() const { return first_value_taken_; }

  /// A warning for each range, and a likely cause should the computation fail. `note` ends each.
  void report(Warnings& warnings, const std::string& note) const {
    for (std::size_t n = 0; n < ranges_.size(); ++n) {
      const Beyond& beyond = beyond_[n];
      if (beyond.count == 0) continue;
      const ValueRange& range = ranges_[n];
      const std::string reason =
          range.quantity + " is " + range.bounds + " in " + std::to_string(beyond.count) +
          " of the " + std::to_string(records_) + " records read at start, the " +
          (range.at_largest ? "largest" : "first") + " of them here; " + range.reason + note;
      if (range.cause_only) {
        if (!this->beyond(range.first)) warnings.input.note_likely_cause(beyond.place, reason);
        continue;
      }
      // A file that serves two series is named once for each of its columns.
      const std::size_t given = warnings.input.count();
      warnings.input.add_once_per_file(
          "range " + std::to_string(range.first) + ' ' + range.quantity, beyond.place, reason);
      if (warnings.input.count() > given) {
        warnings.input.note_likely_cause(beyond.place, reason);
      }
    }
  }

 private:
  struct Beyond {
    int count = 0;        ///< of records
    int last_record = 0;  ///< the last one counted, from 1
    double size = 0;      ///< of the value named
    Place place;
  };

  const std::vector<ValueRange>& ranges_;
  std::vector<std::vector<std::size_t>> ranges_of_value_;  ///< by value number
  std::vector<Beyond> beyond_;
  int record_ = 0;   ///< the one being read, from 1
  int records_ = 0;  ///< read whole
  bool first_value_taken_ = false;
};

/// What the reading at start has found of a series besides its reach.
struct SeriesFindings {
  SeriesReach reach;
  bool first_value_taken = false;
};

/// Reads the records of `series` up to the first one dated on or after `day`, which are those that
/// the run is sure to read, once, with their warnings; what it has warned of is not warned of again
/// when the run reads it.
SeriesFindings reach_of(TimeSeries& series, const Directory& directory, double day,
                        Warnings& warnings) {
  TextReader file(directory, series.file_name());
  file.skip_lines(series_header_lines, "the header");
  RecordCheck check{.warnings = &warnings.input};
  DewPointCheck dew_point;
  RangeCheck ranges(series.layout().ranges);
  const bool meteorology = is_meteorology(series);
  RecordLength length(static_cast<int>(series.layout().names.size()));
  check.each_value = [&](int number, double value, const TextReader& at) {
    ranges.look_at(number, value, at);
    if (!meteorology) return;
    dew_point.look_at(number, value, at);
    length.look_at(number, at);
  };
  check.each_record = [&](const Place& /*place*/, const Array<double, 1>& /*values*/) {
    ranges.count_record();
  };
  SeriesFindings findings{.reach = series.reach(std::move(file), day, check)};
  series.warned_already(findings.reach.records_read);
  const std::string length_note = length.note();
  // A dew point beyond what air reaches is in another unit, which says more than its being above
  // the air temperature.
  if (!ranges.beyond(2)) dew_point.report(warnings, length_note);
  ranges.report(warnings, length_note);
  findings.first_value_taken = ranges.first_value_taken();
  return findings;
}

}  // namespace

void check_series_days(SeriesFiles& series, const Directory& directory, const TimeControl& time,
                       Warnings& warnings) {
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
  std::vector<bool> brings_water(series.pacing.size());
  for (std::size_t n = 0; n < series.pacing.size(); ++n) {
    TimeSeries& one = series.pacing[n];
    const SeriesFindings findings = reach_of(one, directory, certainly_due, warnings);
    const SeriesReach& reach = findings.reach;
    brings_water[n] = findings.first_value_taken;
    latest_update = std::max(latest_update, reach.latest_reading_day);
    if (reach.reaches) continue;
    short_series.emplace_back(
        reach.last_day, "the series reaches only to " + day_text(reach.latest_day) + short_of_end);
  }
  // The others are brought up to date only with the pacing series, so after the last such update
  // they may run out unread. The run is sure to read them only to the first record dated after it:
  // a record beyond that one may never be read, and must not refuse the run.
  const double after_latest_update = std::nextafter(latest_update, never);
  for (TimeSeries& one : series.waiting) {
    const SeriesReach reach = reach_of(one, directory, after_latest_update, warnings).reach;
    if (reach.reaches) continue;
    short_series.emplace_back(
        reach.last_day, "the series reaches only to " + day_text(reach.latest_day) + short_of_end +
                            " on " + day_text(latest_update) + ", when other series move on");
  }
  // Water without oxygen does no harm where no water enters.
  for (const auto& [flow_series, warning] : series.if_water_flows) {
    if (!brings_water[flow_series]) warnings.input.withdraw(warning);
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
