#pragma once

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "support/array.hpp"
#include "support/text_reader.hpp"

namespace pelmaridon {

/// What the values of a series tell together, where a slip of unit keeps each of them in range.
enum class WholeSeries {
  none,
  water_temperature,  ///< nowhere near freezing, and warm: in deg F
  air_temperature,    ///< warmer over a month than the hottest month: in deg F
  wind_speed,         ///< stronger over a month than the windiest month: ten times, or in km/h
  short_wave,         ///< far below what the sun gives above the air: a day's MJ/m2
};

/// The sizes that a quantity of a series reaches in nature; a value beyond them most likely has
/// another unit or stands in another column.
struct ValueRange {
  int first = 1;  ///< the values that it holds for, counted through all rows
  int last = 1;
  double low = -std::numeric_limits<double>::infinity();
  double high = std::numeric_limits<double>::infinity();
  std::string quantity;  ///< for example "the cloud cover"
  std::string bounds;    ///< for example "outside 0 to 10"
  std::string reason;    ///< why those are the bounds, and what the values most likely are
  /// A flow is named at its largest record, which shows its scale best; others at their first.
  bool at_largest = false;
  /// Bounds that a sound input may pass now and then, so that passing them warns of nothing; the
  /// file is only named among the likely causes should the computation fail.
  bool cause_only = false;
  /// The judgement of all the values read at start, made when none of them is beyond the bounds.
  WholeSeries whole = WholeSeries::none;
  double latitude = 0;  ///< of the water, for the judgement of the short wave [degrees]
};

/// Where the values of a record stand. Each row begins on a new line with the record's day.
struct RecordLayout {
  std::vector<std::string> names;  ///< of a row's values, for messages; the last serves the rest
  int values_per_row = 1;
  bool continued = false;  ///< a row goes on to further lines, nine values on each
  int rows = 1;            ///< at least 1; the day of the last one counts
  /// What the values stand for, in their order, when a record that ends early should say so:
  /// for example "the file carries 3 constituents, in this order: TDS, AGE, PO4".
  std::string carries;
  /// Each is warned of once for the file, when the records read at start go beyond it.
  std::vector<ValueRange> ranges;
};

/// How a value moves from one record to the next.
enum class Course {
  stepwise,
  linear,
  angular,  ///< linear, the short way round the circle [rad]
};

/// What the second reading of a file does besides finding its reach.
struct RecordCheck {
  /// Where the warnings of the records that the series itself has not read go; none without it.
  InputWarnings* warnings = nullptr;
  /// Is shown every record read, the first two included: where it gives its day, the day, and its
  /// values.
  std::function<void(const Place&, double, const Array<double, 1>&)> each_record;
  /// Is shown every value read: its number through all rows, the value, and the reader, whose
  /// place is the value's.
  std::function<void(int, double, const TextReader&)> each_value;
};

/// How far the records of a series reach, as read from a second reader of its file.
struct SeriesReach {
  /// A record is dated on or after the day asked for, and no record after it is ever read.
  bool reaches = false;
  /// The latest day of the records before that one, or of all records [Julian day].
  double latest_day = 0;
  /// The latest day among those records but the first, which is in force from the opening: the
  /// days on which this series, when the run reaches them, brings every series up to date; minus
  /// infinity where there is none [Julian day].
  double latest_reading_day = -std::numeric_limits<double>::infinity();
  /// Where the last record gives its day, when no record reaches.
  Place last_day;
  /// How many records were read, counted from the first.
  int records_read = 0;
};

/// A file of dated records, and the variables that follow it. Only two records are in memory: the
/// one in force and the next.
class TimeSeries {
 public:
  /// Puts the first record in force and reads the second. `file` stands after its header.
  TimeSeries(TextReader file, RecordLayout layout);

  /// From now on `variable` is `factor` times a value of the records, counted from 1 through all
  /// their rows. The variable has to outlive the series.
  void feed(double& variable, int value_number, Course course = Course::stepwise,
            double factor = 1.0);

  /// Reads on until the next record lies after `day`. Where that brings another record into
  /// force, all variables take its values; otherwise none is touched.
  void read_ahead(double day);

  /// Sets the variables that are not stepwise to their values at `day`.
  void interpolate(double day);

  /// A value of the record in force.
  double value(int value_number) const { return in_force_.values(value_number); }

  /// The day on which the next record comes into force.
  double next_day() const { return next_.day; }

  /// The file and line of the record in force.
  const Place& in_force_place() const { return in_force_.place; }

  /// Whether `variable` follows this series.
  [[nodiscard]] bool feeds(const double& variable) const;

  /// Where the first record gives its day, and that day.
  const Place& first_day_place() const { return first_day_place_; }
  double first_day() const { return first_day_; }

  const std::string& file_name() const { return file_.file_name(); }

  const RecordLayout& layout() const { return layout_; }

  /// Reads records of this series' layout from `file`, which stands after the header of the same
  /// file, until one is dated on or after `day`, as `check` asks. A record that cannot be read is
  /// an error; the end of the file is not. The series itself is not touched.
  SeriesReach reach(TextReader file, double day, const RecordCheck& check = {}) const;

  /// The warnings of the first `count` records have been given by another reader of the file, so
  /// that they are not given again when the series reads them.
  void warned_already(int count) { warned_records_ = std::max(warned_records_, count); }

 private:
  struct DatedValues {
    double day = 0;
    Array<double, 1> values;
    Place place;  ///< of its first line
  };
  struct Feed {
    double* variable;
    int value_number;
    double factor;
  };

  TimeSeries(TextReader file, RecordLayout layout, const RecordCheck* check);

  void read_next_record();
  void begin_row();
  void check_line_end(int values_before_line) const;
  void check_row_end(int values_before_line) const;
  void check_day_order() const;
  double elapsed_fraction(double day) const;

  TextReader file_;
  RecordLayout layout_;
  InputWarnings* warnings_;  ///< of the file as it was opened
  int records_read_ = 0;
  int warned_records_ = 0;
  const RecordCheck* check_ = nullptr;  ///< of a second reading at start
  bool ended_ = false;                  ///< the file has no further record
  Place day_place_;                     ///< where the record read last gives its day
  Place first_day_place_;
  double first_day_ = 0;
  DatedValues in_force_;
  DatedValues next_;
  std::vector<Feed> stepwise_;
  std::vector<Feed> linear_;
  std::vector<Feed> angular_;
};

}  // namespace pelmaridon
