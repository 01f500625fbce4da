#include "model/time_series.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <utility>

#include "model/constants.hpp"
#include "support/text.hpp"

namespace pelmaridon {
namespace {

constexpr Wrap never_wrapped{.per_line = std::numeric_limits<int>::max()};

std::string day_text(double day) {
  std::ostringstream text;
  text.precision(10);
  text << "day " << day;
  return text.str();
}

/// In this form a constant series stays constant to the last bit.
double between(double from, double to, double fraction) { return from + (to - from) * fraction; }

double between_angles(double from, double to, double fraction) {
  if (std::abs(to - from) > pi) (from < to ? from : to) += 2.0 * pi;
  return between(from, to, fraction);
}

}  // namespace

TimeSeries::TimeSeries(TextReader file, RecordLayout layout)
    : file_(std::move(file)), layout_(std::move(layout)) {
  in_force_.values = next_.values = Array<double, 1>(layout_.rows * layout_.values_per_row);
  read_next_record();
  read_next_record();
}

void TimeSeries::feed(double& variable, int value_number, Course course, double factor) {
  variable = factor * in_force_.values(value_number);
  std::vector<Feed>& feeds = course == Course::stepwise ? stepwise_
                             : course == Course::linear ? linear_
                                                        : angular_;
  feeds.push_back({&variable, value_number, factor});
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

/// Negative before the first record. A series that is overdue for reading waits at its next record.
double TimeSeries::elapsed_fraction(double day) const {
  if (day >= next_.day || next_.day == in_force_.day) return 1.0;
  return (day - in_force_.day) / (next_.day - in_force_.day);
}

SeriesReach TimeSeries::reach(TextReader file, double day) const {
  SeriesReach reach;
  DatedValues record;
  record.values = Array<double, 1>(layout_.rows * layout_.values_per_row);
  bool any_read = false;
  try {
    Place day_place;
    while (read_record(file, layout_, record, &day_place)) {
      if (record.day >= day) {
        reach.reaches = true;
        break;
      }
      reach.latest_day = any_read ? std::max(reach.latest_day, record.day) : record.day;
      reach.last_day = day_place;
      any_read = true;
    }
  } catch (const InputError&) {
    return {};
  }
  reach.known = true;
  return reach;
}

void TimeSeries::read_next_record() {
  std::swap(in_force_, next_);
  Place day_place;
  if (!read_record(file_, layout_, next_, &day_place)) {
    Place end;
    end.file = file_.file_name();
    end.line = file_.line_number() + 1;
    if (records_read_ < 2) end.reject("a series needs at least two records after its header");
    end.reject("the series ends at " + day_text(in_force_.day) + " and needs a later record");
  }
  if (records_read_ == 0) {
    first_day_ = next_.day;
    first_day_place_ = std::move(day_place);
  }
  ++records_read_;
}

bool TimeSeries::read_record(TextReader& file, const RecordLayout& layout, DatedValues& record,
                             Place* day_place) {
  const int name_count = static_cast<int>(layout.names.size());
  const Wrap wrap = layout.continued ? Wrap{} : never_wrapped;
  for (int row = 0; row < layout.rows; ++row) {
    if (!begin_row(file)) return false;
    record.day = file.real("day");
    if (day_place != nullptr) *day_place = file.place();
    file.list(layout.names.back(), 1, layout.values_per_row, wrap, [&](int n) {
      record.values(row * layout.values_per_row + n) =
          file.real(layout.names[std::min(n, name_count) - 1]);
    });
  }
  return true;
}

/// Moves to the next line that is not blank.
bool TimeSeries::begin_row(TextReader& file) {
  while (!file.at_end()) {
    if (!trim(file.next_line("record").line()).empty()) return true;
  }
  return false;
}

}  // namespace pelmaridon
