/*
 * Reads dated records from text in fields of eight columns, the day first, and checks the values,
 * errors and warnings that come of them. A series holds the record in force and the next one, both
 * read when it is built. A variable is tied to a value by feed; read_ahead then moves the two
 * records on to the day of the run, and interpolate writes the variable. Days must be asked for in
 * rising order. A separate pass, reach, finds out beforehand whether a file lasts to a given day
 * and leaves the series where it is.
 */
#include "model/time_series.hpp"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "fixtures/error_message.hpp"
#include "model/constants.hpp"

namespace pelmaridon {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;

TimeSeries series_of(std::string_view text, RecordLayout layout = {.names = {"flow"}}) {
  return {TextReader::from_text("flow.npt", text), std::move(layout)};
}

TEST(TimeSeries, StepsAtItsRecordsOrFollowsTheLineBetweenThem) {
  TimeSeries series = series_of(
      "     1.0    10.0\n"
      "     3.0    20.0\n"
      "\n"
      "     4.0    -4.0\n"
      "        \r\n"
      "     4.0     8.0\n"
      "     5.0\n"
      "     9.0     2.0\n");
  double stepwise = 0;
  double linear = 0;
  // The series keeps hold of the variable and writes to it at later calls, so the variable must
  // live as long as the series is interpolated. Two variables can take the same value, each with
  // its own course.
  series.feed(stepwise, 1);
  series.feed(linear, 1, Course::linear);

  struct Moment {
    double day, stepwise, linear, next_day;
  };
  // On the line, day 2.5 gives 10 + 1.5 / 2 * 10 = 17.5, and day 8 gives 0 + 3 / 4 * 2 = 1.5. A
  // record is in force from its own day on, so at day 3 the next day is already 4.
  for (const Moment expected : {
           Moment{0.0, 10, 5, 3},  // before the first record the line is extended
           Moment{1.0, 10, 10, 3},
           Moment{2.5, 10, 17.5, 3},
           Moment{3.0, 20, 20, 4},  // blank lines are no records of day 0
           Moment{4.5, 8, 4, 5},    // a day given twice makes a jump; a missing field is 0
           Moment{8.0, 0, 1.5, 9},
       }) {
    series.read_ahead(expected.day);
    series.interpolate(expected.day);
    EXPECT_EQ(stepwise, expected.stepwise) << "day " << expected.day;
    EXPECT_EQ(linear, expected.linear) << "day " << expected.day;
    EXPECT_EQ(series.next_day(), expected.next_day) << "day " << expected.day;
  }
}

TEST(TimeSeries, FirstRecordsOfOneDayGiveTheLaterOne) {
  TimeSeries series = series_of("     2.0     1.0\n     2.0     7.0\n");
  double value = 0;
  series.feed(value, 1, Course::linear);
  // Both records lie at day 2, so the line between them has no length and a plain interpolation
  // would divide by zero. No read_ahead is needed, as the series has held both records since it
  // was built.
  series.interpolate(1.0);
  EXPECT_EQ(value, 7.0);
}

TEST(TimeSeries, AnglesTurnTheShortWay) {
  TimeSeries series =
      series_of("     0.0     0.1\n     1.0     6.0\n     2.0     0.1\n     3.0     3.1\n");
  double angle = 0;
  series.feed(angle, 1, Course::angular);
  // From 0.1 up to 6.0 is 5.9, more than half a turn, so the angle goes backwards by 2 pi - 5.9,
  // about 0.383. A quarter of the way, at day 0.25, it is near 0.004. From 0.1 to 3.1 is less than
  // half a turn, so day 2.5 gives the plain mean, 1.6.
  const double turn = 2 * pi - 5.9;
  for (const auto& [day, expected] : {std::pair{0.25, 0.1 - 0.25 * turn},
                                      std::pair{1.25, 6.0 + 0.25 * turn}, std::pair{2.5, 1.6}}) {
    series.read_ahead(day);
    series.interpolate(day);
    // Angles a full turn apart are equal, so only the remainder of the difference counts.
    EXPECT_NEAR(std::remainder(angle - expected, 2 * pi), 0.0, 1e-12) << "day " << day;
  }
}

TEST(TimeSeries, OnlyContinuedRecordsBreakAfterNineValues) {
  const std::string nine =
      "       1       2       3       4       5       6       7       8       9";
  // The day and nine values fill 80 columns. A continued record takes its tenth value from columns
  // 9-16 of the next line, here 11, and skips both the 10 beyond column 80 and the first field of
  // the second line.
  const std::string record = nine + "      10\nignored       11\n";
  for (const bool continued : {false, true}) {
    const std::string rest = continued ? record : nine + "      10\n";
    TimeSeries series =
        series_of("     1.0" + rest + "     2.0" + rest,
                  {.names = {"flow"}, .values_per_row = 10, .continued = continued});
    std::array<double, 2> values{};
    // A stepwise feed fills its variable at once from the record in force, so the values can be
    // checked without interpolate.
    series.feed(values[0], 9);
    series.feed(values[1], 10);
    EXPECT_THAT(values, ElementsAre(9, continued ? 11 : 10));
    // The second line of a continued record has been consumed with it; otherwise "ignored" would
    // stand where the next day is read.
    EXPECT_EQ(series.next_day(), 2.0);
  }
}

TEST(TimeSeries, FailuresNameFileLineAndDay) {
  const auto failure_at_day_7 = [](std::string_view text) {
    // Building the series is inside the call too, because it already reads records and may fail
    // before read_ahead is reached.
    return error_message([&] { series_of(text).read_ahead(7.5); });
  };
  EXPECT_THAT(failure_at_day_7("     1.0     1.0\n    6.25     1.0\n\n"),
              AllOf(HasSubstr("flow.npt, line 4"), HasSubstr("ends at day 6.25"),
                    HasSubstr("run is at day 7.5")));
  // Day 7.5 lies between days 2 and 9, so the record of day 9 is needed for the interval and its
  // NaN stops the run.
  EXPECT_THAT(failure_at_day_7("     1.0     1.0\n     2.0     1.0\n     9.0     NaN\n"),
              AllOf(HasSubstr("flow.npt, line 3, columns 9-16, flow"), HasSubstr("day 7.5")));
  EXPECT_THAT(failure_at_day_7("     1.0     1.0\n"),
              AllOf(HasSubstr("flow.npt, line 2"), HasSubstr("two records")));
}

TEST(TimeSeries, ItsReachIsReadFromAnotherReaderOfTheFile) {
  const std::string text =
      "     1.0     1.0\n"
      "\n"
      "     5.0     2.0\n"
      "     3.0     1.0\n"
      "    40.0     7.0\n"
      "     2.0     abc\n";
  for (const auto& [day, latest_day] : {
           std::pair{5.0, 1.0},  // a record on the day is enough
           std::pair{6.0, 5.0},  // the latest day before the record that reaches, not the last
           std::pair{40.0, 5.0},
       }) {
    const TimeSeries series = series_of(text);
    const SeriesReach reach = series.reach(TextReader::from_text("flow.npt", text), day);
    EXPECT_TRUE(reach.reaches) << "day " << day;
    EXPECT_EQ(reach.latest_day, latest_day) << "day " << day;
  }

  // Past the record of day 40 the run never reads, so what follows it does not count; a run to
  // day 41 reads it, and is refused at start.
  const TimeSeries series = series_of(text);
  // The blank line is not counted: the four records are those of days 1, 5, 3 and 40.
  EXPECT_EQ(series.reach(TextReader::from_text("flow.npt", text), 40.0).records_read, 4);
  EXPECT_THAT(
      error_message([&] { (void)series.reach(TextReader::from_text("flow.npt", text), 41.0); }),
      HasSubstr("flow.npt, line 6, columns 9-16, flow = \"     abc\""));
  const std::string ending = "     1.0     1.0\n     2.0\n\n     3.5     2.0\n\n";
  const SeriesReach reach = series.reach(TextReader::from_text("flow.npt", ending), 4.0);
  EXPECT_FALSE(reach.reaches);
  EXPECT_EQ(reach.latest_day, 3.5);
  EXPECT_EQ(reach.last_day.describe(), "flow.npt, line 4, columns 1-8, day = \"     3.5\"");
  EXPECT_EQ(series.next_day(), 5.0) << "the series itself stays where it was";
}

/// A series of `text` that warns to `warnings`.
TimeSeries warning_series(std::string_view name, std::string_view text, InputWarnings& warnings,
                          RecordLayout layout = {.names = {"flow"}}) {
  TextReader file = TextReader::from_text(name, text);
  // This must come before the series is built, since building it reads the first two records and
  // their warnings would otherwise have nowhere to go. Only a pointer is handed over, so the
  // warnings must outlive the reading.
  file.warn_to(&warnings);
  return {std::move(file), std::move(layout)};
}

std::vector<std::string> lines_of(const InputWarnings& warnings) {
  std::vector<std::string> lines;
  for (const InputWarning& warning : warnings.all()) lines.push_back(warning.line());
  return lines;
}

TEST(TimeSeries, WarnsOfEachRecordOnceWhetherReadAtStartOrByTheRun) {
  const std::string text =
      "     1.0     1.0\n"
      "     2.0    1 .0\n"
      "     4.0     1.0\n"
      "     3.0     2.0\n"  // out of order
      "     3.0    2 .5\n"  // a day given twice: a jump, and sound
      "     5.0     1.0\n"
      "     6.0    7 .0\n";  // never read: the run ends before day 5
  const auto expected = ElementsAre(
      HasSubstr("line 2, columns 9-16, flow = \"    1 .0\": the digits are broken by blanks"),
      AllOf(HasSubstr("line 4, columns 1-8, day = \"     3.0\": the day is earlier than day 4"),
            HasSubstr("comes due at once")),
      HasSubstr("line 5, columns 9-16"));

  InputWarnings at_start;
  TimeSeries series = warning_series("flow.npt", text, at_start);
  const SeriesReach reach =
      series.reach(TextReader::from_text("flow.npt", text), 4.9, {.warnings = &at_start});
  EXPECT_EQ(reach.records_read, 6);
  // Tells the series how many records from the start of the file have been reported, so that
  // read_ahead stays silent about them. The count is of records, not lines.
  series.warned_already(reach.records_read);
  series.read_ahead(4.8);
  EXPECT_THAT(lines_of(at_start), expected) << "nothing again from the run";

  // Without the reading at start the run finds the same as it goes.
  InputWarnings as_run;
  TimeSeries unchecked = warning_series("flow.npt", text, as_run);
  unchecked.read_ahead(4.8);
  EXPECT_THAT(lines_of(as_run), expected);
  EXPECT_EQ(unchecked.value(1), series.value(1));
}

TEST(TimeSeries, ARecordShortOrLongOfItsConstituentsNamesThemInTheirOrder) {
  InputWarnings warnings;
  RecordLayout layout{.names = {"concentration"},
                      .values_per_row = 3,
                      .carries = "the file carries 3 constituents, in this order: TDS, AGE, PO4"};
  TimeSeries series = warning_series("inflow_c.npt",
                                     "     1.0   140.0     1.0   0.025\n"
                                     "     2.0   140.0     1.0   0.025\n"
                                     "     3.0   150.0\n"
                                     "     4.0   150.0\n"
                                     "     4.5   150.0     1.0   0.025   flood\n"  // a note
                                     "     5.0     9.0   150.0     1.0   0.025\n"
                                     "     6.0     9.0   150.0     1.0   0.025\n"
                                     "     7.0   150.0     1.0   0.025\n",
                                     warnings, layout);
  series.read_ahead(2.0);
  EXPECT_EQ(series.value(2), 1.0);
  series.read_ahead(3.0);
  EXPECT_EQ(series.value(2), 0.0) << "the values are taken as the rules say";
  EXPECT_EQ(series.value(3), 0.0);
  series.read_ahead(5.0);
  // A value too many is not sorted out: the extra 9.0 becomes value 1, the others move up by one,
  // and the 0.025 is dropped.
  EXPECT_EQ(series.value(1), 9.0);
  EXPECT_EQ(series.value(3), 1.0);
  series.read_ahead(6.0);
  EXPECT_THAT(
      lines_of(warnings),
      ElementsAre(AllOf(HasSubstr("inflow_c.npt, line 3, columns 25-32"),
                        HasSubstr("the record holds 1 value after its day, but the file "
                                  "carries 3 constituents, in this order: TDS, AGE, PO4")),
                  AllOf(HasSubstr("inflow_c.npt, line 6, columns 25-32, concentration = \"   "
                                  "  1.0\": the record holds 4 values after its day, but the "
                                  "file carries 3 constituents, in this order: TDS, AGE, PO4; "
                                  "the values after the last are not read"))))
      << "once per file each";
}

TEST(TimeSeries, KnowsWhereItsFirstRecordGivesItsDay) {
  TimeSeries series = series_of("\n     2.5     1.0\n     3.0     1.0\n     4.0     1.0\n");
  // Moves past the first record, whose day and place must still be known afterwards. The blank
  // line at the top is no record, but it counts in the line number.
  series.read_ahead(3.5);
  EXPECT_EQ(series.first_day(), 2.5);
  EXPECT_EQ(series.first_day_place().describe(),
            "flow.npt, line 2, columns 1-8, day = \"     2.5\"");
}

}  // namespace
}  // namespace pelmaridon
