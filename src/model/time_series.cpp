#include "model/time_series.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "model/constants.hpp"
#include "support/text.hpp"

namespace pelmaridon {
namespace {

constexpr Wrap never_wrapped{.per_line = std::numeric_limits<int>::max()};

std::string day_text(double day) { return "day " + number_text(day); }

/// In this form a constant series stays constant to the last bit.
double between(double from, double to, double fraction) { return from + (to - from) * fraction; }

double between_angles(double from, double to, double fraction) {
  if (std::abs(to - from) > pi) (from < to ? from : to) += 2.0 * pi;
  return between(from, to, fraction);
}

}  // namespace

TimeSeries::TimeSeries(TextReader file, RecordLayout layout)
    : TimeSeries(std::move(file), std::move(layout), nullptr) {}

TimeSeries::TimeSeries(TextReader file, RecordLayout layout, const RecordCheck* check)
    : file_(std::move(file)),
      layout_(std::move(layout)),
      warnings_(file_.warnings()),
      check_(check) {
  in_force_.values = next_.values = Array<double, 1>(layout_.rows * layout_.values_per_row);
  read_next_record();
  first_day_ = next_.day;
  first_day_place_ = day_place_;
  read_next_record();
}

void TimeSeries::feed(double& variable, int value_number, Course course, double factor) {
  variable = factor * in_force_.values(value_number);
  std::vector<Feed>& feeds = course == Course::stepwise ? stepwise_
                             : course == Course::linear ? linear_
                                                        : angular_;
  feeds.push_back({&variable, value_number, factor});
}

bool TimeSeries::feeds(const double& variable) const {
  for (const std::vector<Feed>* feeds : {&stepwise_, &linear_, &angular_}) {
    if (std::ranges::any_of(*feeds, [&](const Feed& feed) { return feed.variable == &variable; }))
      return true;
  }
  return false;
}

void TimeSeries::read_ahead(double day) {
  if (!(day >= next_.day)) return;
  try {
    while (day >= next_.day) read_next_record();
  } catch (const InputError& error) {
    throw InputError(error.place(), error.reason() + " (the run is at " + day_text(day) + ")");
  }
  for (const std::vector<Feed>* feeds : {&stepwise_, &linear_, &angular_}) {
    for (const auto [variable, n, factor] : *feeds) *variable = factor * in_force_.values(n);
  }
}

void TimeSeries::interpolate(double day) {
  if (linear_.empty() && angular_.empty()) return;
  const double fraction = elapsed_fraction(day);
  for (const auto [variable, n, factor] : linear_) {
    *variable = factor * between(in_force_.values(n), next_.values(n), fraction);
  }
  for (const auto [variable, n, factor] : angular_) {
    *variable = factor * between_angles(in_force_.values(n), next_.values(n), fraction);
  }
}

SeriesReach TimeSeries::reach(TextReader file, double day, const RecordCheck& check) const {
  SeriesReach reach;
  bool any_before = false;
  // True when the record ends the reading.
  const auto arrives = [&](double record_day, const Place& place) {
    if (record_day >= day) return reach.reaches = true;
    if (any_before) reach.latest_reading_day = std::max(reach.latest_reading_day, record_day);
    reach.latest_day = any_before ? std::max(reach.latest_day, record_day) : record_day;
    reach.last_day = place;
    any_before = true;
    return false;
  };
  // A second series of the same layout, with no variable. It warns of the records that this one
  // has not read.
  std::optional<TimeSeries> probe;
  const auto show = [&](const Place& place, const DatedValues& record) {
    if (check.each_record) check.each_record(place, record.day, record.values);
  };
  const auto read_on = [&] {
    probe->read_next_record();
    show(probe->day_place_, probe->next_);
  };
  try {
    probe.emplace(TimeSeries(std::move(file), layout_, &check));
    probe->warnings_ = check.warnings;
    probe->warned_records_ = records_read_;
    show(probe->first_day_place_, probe->in_force_);
    show(probe->day_place_, probe->next_);
    if (!arrives(probe->first_day_, probe->first_day_place_)) {
      while (!arrives(probe->next_.day, probe->day_place_)) read_on();
    }
  } catch (const InputError&) {
    // The end of the file is what is asked about; a record that cannot be read is an error now.
    if (!probe || !probe->ended_) throw;
  }
  reach.records_read = probe->records_read_;
  return reach;
}

/// Negative before the first record. A series that is overdue for reading waits at its next record.
double TimeSeries::elapsed_fraction(double day) const {
  if (day >= next_.day || next_.day == in_force_.day) return 1.0;
  return (day - in_force_.day) / (next_.day - in_force_.day);
}

void TimeSeries::read_next_record() {
  std::swap(in_force_, next_);
  // Another reader of the file has given the warnings of the records that it read at start.
  file_.warn_to(records_read_ < warned_records_ ? nullptr : warnings_);
  const int name_count = static_cast<int>(layout_.names.size());
  const Wrap wrap = layout_.continued ? Wrap{} : never_wrapped;
  for (int row = 0; row < layout_.rows; ++row) {
    begin_row();
    next_.day = file_.real("day");
    day_place_ = file_.place();
    if (row == 0) next_.place = {.file = day_place_.file, .line = day_place_.line};
    int before_line = 0;  // values of the row on its earlier lines
    file_.list(layout_.names.back(), 1, layout_.values_per_row, wrap, [&](int n) {
      const int number = row * layout_.values_per_row + n;
      next_.values(number) = file_.real(layout_.names[std::min(n, name_count) - 1]);
      if (check_ != nullptr && check_->each_value) {
        check_->each_value(number, next_.values(number), file_);
      }
      const bool last_of_row = n == layout_.values_per_row;
      if (last_of_row || wrap.breaks_after(n)) check_line_end(before_line);
      if (last_of_row) check_row_end(before_line);
      if (wrap.breaks_after(n)) before_line = n;
    });
  }
  check_day_order();
  ++records_read_;
}

/// Records come into force in the order of the file, whatever their days, so a record dated
/// earlier than the one before it comes due at once, and the one before holds for no time. Two
/// records of one day are a jump, and sound.
void TimeSeries::check_day_order() const {
  if (records_read_ == 0 || !(next_.day < in_force_.day) || file_.warnings() == nullptr) return;
  file_.warnings()->add(day_place_, "the day is earlier than " + day_text(in_force_.day) +
                                        " of the record before; records are taken in the order "
                                        "of the file, so this one comes due at once");
}

namespace {

/// Values that a line holds after its first 8 columns, a field begun counting as one.
int values_on(std::string_view line) {
  return std::max(0, static_cast<int>(trim_right(line).size()) - 1) / TextReader::field_width;
}

std::string values_text(int count) {
  return std::to_string(count) + (count == 1 ? " value" : " values");
}

}  // namespace

/// A line that stops short gives zeros for its missing values, which nobody would type as blanks.
void TimeSeries::check_line_end(int values_before_line) const {
  if (file_.warnings() == nullptr || !file_.past_line_end()) return;
  if (layout_.carries.empty()) {
    file_.warnings()->add_once_per_file("short record", file_.place(),
                                        "the record ends before its last field, which reads as 0 "
                                        "(the first such record of the file)");
    return;
  }
  // A value left out in the middle moves every later one onto the wrong quantity, so the
  // modeller needs the whole order to find it.
  const int held = values_before_line + values_on(file_.line());
  file_.warnings()->add_once_per_file(
      "short record", file_.place(),
      "the record holds " + values_text(held) + " after its day, but " + layout_.carries +
          "; the values missing at its end read as 0 (the first such record of the file)");
}

/// Text after the last value of a list of constituents is most likely a column that has no
/// constituent: one in front moves every later value onto the wrong constituent.
void TimeSeries::check_row_end(int values_before_line) const {
  if (file_.warnings() == nullptr || layout_.carries.empty()) return;
  const std::string_view rest = trim(
      columns(file_.line(), file_.place().last_column + 1, static_cast<int>(file_.line().size())));
  // A note after the values, such as "flood", is no column.
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  const bool number =
      !rest.empty() &&
      (digit(rest[0]) || (rest.size() > 1 && digit(rest[1]) &&
                          std::string_view("+-.").find(rest[0]) != std::string_view::npos));
  if (!number) return;
  const int held = values_before_line + values_on(file_.line());
  file_.warnings()->add_once_per_file(
      "long record", file_.place(),
      "the record holds " + values_text(held) + " after its day, but " + layout_.carries +
          "; the values after the last are not read, and a column too many before them moves "
          "the later values onto the wrong constituents (the first such record of the file)");
}

/// Moves to the next line that is not blank.
void TimeSeries::begin_row() {
  while (!file_.at_end()) {
    if (!trim(file_.next_line("record").line()).empty()) return;
  }
  ended_ = true;
  Place end;
  end.file = file_.file_name();
  end.line = file_.line_number() + 1;
  if (records_read_ < 2) end.reject("a series needs at least two records after its header");
  end.reject("the series ends at " + day_text(in_force_.day) + " and needs a later record");
}

}  // namespace pelmaridon
