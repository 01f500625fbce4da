#include "boundary/series/series_days.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "model/constants.hpp"
#include "model/natural_ranges.hpp"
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
/// A dew point in deg F is 32 more than 1.8 times that in deg C, and so lies above the air in deg C
/// in all but the coldest records, while each value stays within the bounds of the air wherever
/// the dew point stays below 15.6 deg C: where the dew point, taken as deg F, is at or below the
/// air in most of the records that it is above, deg F is named as well.
class DewPointCheck {
 public:
  /// At the dew point of a record, the second value, with the air temperature before it.
  void look_at(int number, double value, const TextReader& at) {
    if (number == 1) air_ = value;
    if (number != 2) return;
    ++records_;
    if (!(value > air_)) return;
    if ((value - natural::fahrenheit_freezing) / fahrenheit_degree <= air_) ++fahrenheit_fits_;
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
                                   "columns in each other's place" +
                                   (2 * fahrenheit_fits_ > above_
                                        ? ", or is the dew point in deg F? Taken as deg F, it "
                                          "is at or below the air in " +
                                              std::to_string(fahrenheit_fits_) + " of them."
                                        : std::string("?")) +
                                   length_note);
  }

 private:
  /// Degrees F in a degree C.
  static constexpr double fahrenheit_degree = 1.8;

  int records_ = 0;
  int above_ = 0;
  int fahrenheit_fits_ = 0;  ///< of those above, the records where it is not above in deg F
  double air_ = 0;
  Place first_;
};

/// All the values of a range that a series gives at start.
struct WholeFindings {
  double lowest = never;
  double highest = -never;
  double sum = 0;
  int count = 0;
  double brightest_sun = 0;  ///< the largest daily mean above the atmosphere over the days [W/m2]
  Place first;

  void look_at(double value, const Place& place) {
    if (count++ == 0) first = place;
    lowest = std::min(lowest, value);
    highest = std::max(highest, value);
    sum += value;
  }
};

/// Why the values of `range` together are most likely in another unit, or empty. `records` are
/// the records read, over `span` days.
std::string whole_series_reason(const ValueRange& range, const WholeFindings& found, int records,
                                double span) {
  if (found.count == 0) return "";
  const std::string over = " over the " + std::to_string(records) +
                           " records read at start, the first of them here, which span " +
                           three_figures_text(span) + " days; ";
  const double mean = found.sum / found.count;
  const bool month = span >= natural::shortest_judged_span;
  switch (range.whole) {
    case WholeSeries::none:
      return "";
    case WholeSeries::water_temperature:
      if (found.lowest < natural::fahrenheit_freezing || found.highest < natural::fahrenheit_warm) {
        return "";
      }
      return range.quantity + " is nowhere below 32 and up to " +
             three_figures_text(found.highest) + " deg C" + over +
             "no water but the outfall of cooling water or a hot spring stays so warm, yet water "
             "in deg F is 32 or more, and 50 at 10 deg C; is it in deg F?";
    case WholeSeries::air_temperature:
      if (!month || mean <= natural::hottest_month_mean) return "";
      return range.quantity + " averages " + three_figures_text(mean) + " deg C" + over +
             "no month has been so hot anywhere, the hottest 42.3 deg C in Death Valley, yet air "
             "in deg F averages some 50 in a temperate year; is it in deg F?";
    case WholeSeries::wind_speed:
      if (!month || mean <= natural::windiest_month_mean) return "";
      return range.quantity + " averages " + three_figures_text(mean) + " m/s" + over +
             "no month has been so windy anywhere, the windiest 24.9 m/s at Cape Denison in "
             "Antarctica; has it been multiplied by 10, or is it in km/h or knots?";
    case WholeSeries::short_wave:
      if (!month || found.brightest_sun < natural::judged_sun ||
          found.highest >= natural::least_share_of_sun * found.brightest_sun) {
        return "";
      }
      return range.quantity + " is at most " + three_figures_text(found.highest) + " W/m2" + over +
             "above the atmosphere the sun gives up to " + three_figures_text(found.brightest_sun) +
             " W/m2 a day there, and no month is so dark under any cloud; is it in MJ/m2 a day, "
             "which is 11.6 times less than W/m2?";
  }
  return "";
}

/// Weather follows the sun: the air warms by day and cools by night, and the short wave is 0 at
/// night. Were the days of the records given in hours, records that seem a day or more apart
/// would be that many hours apart, and a day would last 24 divided by that many records. Values
/// that differ far more between records half such a day apart than between records a whole one
/// apart follow the sun, and the days are most likely hours.
class DayLengthCheck {
 public:
  /// `values` of a record: the air temperature first, and the short wave sixth where it is read.
  explicit DayLengthCheck(int values) : radiation_read_(values >= radiation_value) {}

  void look_at(const Place& place, double day, const Array<double, 1>& values) {
    if (days_.empty()) first_ = place;
    days_.push_back(day);
    air_.push_back(values(1));
    if (radiation_read_) sun_.push_back(values(radiation_value));
  }

  void report(Warnings& warnings) const {
    const auto count = static_cast<int>(days_.size());
    if (count < 2) return;
    const double spacing = (days_.back() - days_.front()) / (count - 1);
    if (!(spacing >= least_spacing)) return;
    const int period = static_cast<int>(std::lround(hours_a_day / spacing));
    if (period < shortest_period || count < days_judged * period) return;
    const bool air = daily_cycle(air_, period);
    if (!air && !(radiation_read_ && daily_cycle(sun_, period))) return;
    const std::string reason =
        "the records are " + three_figures_text(spacing) + " days apart on average, yet " +
        (air ? std::string("the air temperature") : std::string("the short-wave radiation")) +
        " rises and falls with a period of " + std::to_string(period) + " records over the " +
        std::to_string(count) + " records read at start, as it would in a day of records " +
        three_figures_text(spacing) + " hours apart; are the days of the records given in hours?";
    warnings.input.add_likely_cause(first_, reason);
  }

 private:
  static constexpr double hours_a_day = 24.0;
  static constexpr int radiation_value = 6;
  /// Records of hours given as days stand a day or more apart.
  static constexpr double least_spacing = 0.5;
  /// A day of fewer records, 6 hours or more apart, shows too little of the cycle.
  static constexpr int shortest_period = 4;
  /// The cycle is judged over three of those days at least.
  static constexpr int days_judged = 3;
  /// How much more values half a day apart differ than values a day apart, in a daily cycle. Over
  /// days rather than hours the two differ alike, or the longer span more.
  static constexpr double cycle_ratio = 2.0;

  static double mean_change(const std::vector<double>& values, std::size_t lag) {
    double sum = 0;
    for (std::size_t n = lag; n < values.size(); ++n) sum += std::abs(values[n] - values[n - lag]);
    return sum / static_cast<double>(values.size() - lag);
  }

  static bool daily_cycle(const std::vector<double>& values, int period) {
    const auto day = static_cast<std::size_t>(period);
    const double half_day = mean_change(values, day / 2);
    return half_day > 0 && half_day > cycle_ratio * mean_change(values, day);
  }

  bool radiation_read_;
  std::vector<double> days_;
  std::vector<double> air_;
  std::vector<double> sun_;
  Place first_;
};

/// Counts, for each range of a series, the records whose values go beyond it, and keeps the place
/// of the first of them, or of the largest. Also sees whether the first value is ever other than 0.
class RangeCheck {
 public:
  explicit RangeCheck(const std::vector<ValueRange>& ranges)
      : ranges_(ranges), beyond_(ranges.size()), whole_(ranges.size()) {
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
      if (range.whole != WholeSeries::none) whole_[n].look_at(value, at.place());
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

  void count_record(double day) {
    if (records_++ == 0) first_day_ = day;
    last_day_ = day;
    for (std::size_t n = 0; n < ranges_.size(); ++n) {
      if (ranges_[n].whole != WholeSeries::short_wave) continue;
      whole_[n].brightest_sun = std::max(
          whole_[n].brightest_sun, natural::top_of_atmosphere_radiation(ranges_[n].latitude, day));
    }
  }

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
      const ValueRange& range = ranges_[n];
      if (beyond.count == 0) {
        report_whole(warnings, n, note);
        continue;
      }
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
  void report_whole(Warnings& warnings, std::size_t n, const std::string& note) const {
    const ValueRange& range = ranges_[n];
    const std::string reason =
        whole_series_reason(range, whole_[n], records_, last_day_ - first_day_);
    if (reason.empty()) return;
    const std::size_t given = warnings.input.count();
    warnings.input.add_once_per_file("whole " + std::to_string(range.first) + ' ' + range.quantity,
                                     whole_[n].first, reason + note);
    if (warnings.input.count() > given) {
      warnings.input.note_likely_cause(whole_[n].first, reason + note);
    }
  }

  struct Beyond {
    int count = 0;        ///< of records
    int last_record = 0;  ///< the last one counted, from 1
    double size = 0;      ///< of the value named
    Place place;
  };

  const std::vector<ValueRange>& ranges_;
  std::vector<std::vector<std::size_t>> ranges_of_value_;  ///< by value number
  std::vector<Beyond> beyond_;
  std::vector<WholeFindings> whole_;
  double first_day_ = 0;
  double last_day_ = 0;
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
  DayLengthCheck day_length(static_cast<int>(series.layout().names.size()));
  check.each_value = [&](int number, double value, const TextReader& at) {
    ranges.look_at(number, value, at);
    if (!meteorology) return;
    dew_point.look_at(number, value, at);
    length.look_at(number, at);
  };
  check.each_record = [&](const Place& place, double record_day, const Array<double, 1>& values) {
    ranges.count_record(record_day);
    if (meteorology) day_length.look_at(place, record_day, values);
  };
  SeriesFindings findings{.reach = series.reach(std::move(file), day, check)};
  series.warned_already(findings.reach.records_read);
  const std::string length_note = length.note();
  // A dew point beyond what air reaches is in another unit, which says more than its being above
  // the air temperature.
  if (!ranges.beyond(2)) dew_point.report(warnings, length_note);
  day_length.report(warnings);
  ranges.report(warnings, length_note);
  findings.first_value_taken = ranges.first_value_taken();
  return findings;
}

}  // namespace

void check_series_values(const TimeSeries& series, const Directory& directory,
                         const TimeControl& time, Warnings& warnings) {
  TextReader file(directory, series.file_name());
  file.skip_lines(series_header_lines, "the header");
  RangeCheck ranges(series.layout().ranges);
  RecordCheck check{.warnings = &warnings.input};
  check.each_value = [&](int number, double value, const TextReader& at) {
    ranges.look_at(number, value, at);
  };
  check.each_record = [&](const Place&, double record_day, const Array<double, 1>&) {
    ranges.count_record(record_day);
  };
  series.reach(std::move(file), time.end_day - overrun_seconds / seconds_per_day, check);
  ranges.report(warnings, "");
}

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
