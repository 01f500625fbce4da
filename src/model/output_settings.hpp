#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "model/constants.hpp"
#include "support/array.hpp"
#include "support/error.hpp"
#include "support/field_format.hpp"

namespace pelmaridon {

/// Days that a schedule reaches by adding its frequency carry the rounding of every sum, so that
/// 1 + 10 x 0.1 lies just past day 2. That difference is far smaller than this, which is under a
/// second [days].
inline constexpr double schedule_rounding = 1e-5;

/// The day by which the schedules judge the clock at `JDAY`. A run stops at its end day, so a
/// scheduled day a rounding past it is due there: the end day's rows, and the restart file to go on
/// from, would be lost to the rounding otherwise.
inline double schedule_day(double JDAY, double end_day) {
  return JDAY >= end_day ? std::max(JDAY, end_day + schedule_rounding) : JDAY;
}

/// Whether a day that a schedule gives still comes within a run that ends on `end_day`.
inline bool within_run(double day, double end_day) { return day <= end_day + schedule_rounding; }

/// When one kind of output is written: from each listed date on, at that date's frequency.
struct OutputSchedule {
  bool on = false;
  List<double> dates;
  List<double> frequencies;  ///< [days]
  /// Where each frequency was read; for an empty list, where its count was.
  List<Place> frequency_places;
  int cursor = 1;  ///< the date in force; 1 also in an empty list
  double next_output_day = 0;

  /// The date after the one in force; after the last comes one that is never reached.
  double next_date() const {
    return cursor < dates.size() ? dates(cursor + 1) : std::numeric_limits<double>::infinity();
  }
  /// The day from which the next output is due.
  double next_due_day() const { return std::min(next_output_day, next_date()); }
  double frequency() const { return cursor <= frequencies.size() ? frequencies(cursor) : 0.0; }
  Place frequency_place() const {
    return cursor <= frequency_places.size() ? frequency_places(cursor) : Place{};
  }

  /// Whether the clock has come to an output day, be the output on or off.
  bool reached(double JDAY) const { return JDAY >= next_output_day || JDAY >= next_date(); }
  bool due(double JDAY) const { return on && reached(JDAY); }
  /// The day of the output that the clock has reached: a date of the list before the day that
  /// the frequency gives.
  double due_day(double JDAY) const { return JDAY >= next_date() ? next_date() : next_output_day; }

  /// Moves on by one output, and by at most one date.
  void advance(double JDAY) {
    if (JDAY >= next_date()) next_output_day = dates(++cursor);
    next_output_day += frequency();
  }
};

/// An output file of a waterbody. Some kinds list the segments that they print.
struct WaterbodyOutput : OutputSchedule {
  std::string file_name;
  std::vector<int> segments;
};

/// What is written for one waterbody, and when.
struct WaterbodyOutputs {
  WaterbodyOutput snapshot;
  WaterbodyOutput profile;
  WaterbodyOutput spreadsheet;
  WaterbodyOutput vector;
  WaterbodyOutput contour;
  WaterbodyOutput kinetic_flux;
  OutputSchedule screen;

  bool contour_point_layout_on = false;
  bool sediment_output_on = false;
  Array<bool, 1> hydro_output_switch{hydrodynamic_variable_count};
  Array<bool, 1> derived_output_switch{derived_constituent_count};
  Array<bool, 1> constituent_output_switch;
  /// The words behind those switches, 8 characters as written; the profile header shows them.
  List<std::string> derived_output_word{derived_constituent_count, "     OFF"};
  List<std::string> constituent_output_word;
  std::vector<int> derived_output_list;       ///< the derived variables that are on
  std::vector<int> kinetic_flux_output_list;  ///< the fluxes that are on

  int profile_count = 0;              ///< profiles written so far
  double flux_accumulation_time = 0;  ///< since the last flux output [s]

  /// How far the rows of "flowbal.opt" have come: the day that the last one shows, as printed,
  /// and how many rows in a row have shown it. Steps shorter than the printed day's last digit
  /// give several rows of one printed day, so a restart needs the count to know where to cut.
  double flow_balance_day_shown = 0;
  std::int32_t flow_balance_rows_of_day = 0;

  /// Zones written to the contour file in the layout of points, whose captions number them.
  std::int32_t contour_zone_count = 0;

  bool snapshot_limiting_step_on() const { return hydro_output_switch(1); }
};

/// The outputs that belong to the whole run.
struct GlobalOutputSchedules {
  OutputSchedule time_series;
  std::string time_series_file_name;
  std::vector<int> time_series_segments;
  std::vector<double> time_series_depths;  ///< [m]; a negative value names a layer

  OutputSchedule withdrawal_output;
  std::vector<int> withdrawal_output_segments;
  /// The mixed release of each listed segment as of the last output, which a tower may monitor;
  /// empty before the first [deg C].
  std::vector<double> withdrawal_output_temperatures;

  /// How far the rows of the withdrawal files had come: the day of the last, and how many rows in
  /// a row have shown its day as printed with two decimals and with three. Intervals shorter than
  /// the printed day's last digit give several rows of one printed day.
  double withdrawal_day_written = 0;
  std::array<std::int32_t, 2> withdrawal_rows_of_day{};  ///< with 2 and with 3 decimals
  bool withdrawal_rows_restored = false;

  /// Whether the next table of the kinetic flux files begins a page under the title of the run.
  bool kinetic_flux_title_due = true;

  OutputSchedule restart;

  /// Whether the restart file told how far the rows of "flowbal.opt" had come.
  bool flow_balance_rows_restored = false;

  /// The auxiliary water-column files, of whose lists only the first entries count.
  OutputSchedule aux_output;
  std::string aux_output_file_name;
  std::vector<int> aux_output_segments;

  /// That temperature for a position in the list, counted from 1; 0 where there is none.
  double withdrawal_output_temperature(int position) const {
    const bool known = position >= 1 && position <= std::ssize(withdrawal_output_temperatures);
    return known ? withdrawal_output_temperatures[position - 1] : 0.0;
  }
};

/// One row of the name table. Its texts are padded with blanks to the lengths given.
struct OutputVariable {
  std::string output_name;  ///< 43
  FieldFormat output_format;
  double output_scale = 1;       ///< on every printed value
  std::string label;             ///< from the control file, right-justified; 8
  std::string name_underscored;  ///< 43
};

struct ConstituentLabels : OutputVariable {
  std::string short_name;  ///< the name up to its comma; 19
  std::string mass_unit;   ///< 6
  std::string mass_tag;    ///< 4
};

struct OutputLabels {
  List<std::string> title_lines{11, std::string(72, ' ')};  ///< the last says when the run began
  List<OutputVariable> hydrodynamic{hydrodynamic_variable_count};
  List<ConstituentLabels> constituents;
  List<OutputVariable> derived{derived_constituent_count};
  /// Right-justified in 8 characters.
  List<std::string> kinetic_flux_short_name{kinetic_flux_count, std::string(8, ' ')};
};

}  // namespace pelmaridon
