#pragma once

// The sizes that the quantities of the inputs reach in nature, in one table that the checks at
// start and the documents of the inputs both follow. A value beyond them is no rare event but most
// likely another unit or another column, and is warned of at start; the run still takes it as read.
//
// Each bound lies above anything that natural water, waste water or the weather has been measured
// to hold; its source is given with it, for the documents.

#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "model/dimensions.hpp"
#include "model/time_series.hpp"
#include "support/error.hpp"

namespace pelmaridon::natural {

inline constexpr double none = std::numeric_limits<double>::infinity();

/// The bounds of a quantity, with the words of its warning.
struct Bound {
  std::string_view quantity;  ///< for example "the cloud cover"
  double low = -none;
  double high = none;
  std::string_view unit;  ///< printed after the numbers, for example " deg C"
  /// Why those are the bounds, and what the values most likely are.
  std::string_view reason;
  /// Where the figures come from.
  std::string_view source;
  /// The words of the bounds where "below .. or above .." does not fit, such as "outside 0 to 10".
  std::string_view words = {};
};

/// For example "below -90 or above 60 deg C", or "below 0".
std::string bounds_text(const Bound& bound);

/// Values `first` to `last` of a record held to the bound.
ValueRange range_of(const Bound& bound, int first, int last = 0);

// The weather.

/// The lowest air temperature measured, -89.2 deg C, and the highest, 56.7 deg C. A dew point lies
/// at or below the air temperature, so it is held to the same, and so is the rain.
extern const Bound air_temperature;
extern const Bound dew_point;
extern const Bound rain_temperature;
/// The strongest gust measured, 113.3 m/s in a tropical cyclone; a mean wind stays far below it.
extern const Bound wind_speed;
/// Within a turn either way.
extern const Bound wind_direction;
/// In tenths of the sky.
extern const Bound cloud_cover;
/// Short-wave radiation at the top of the atmosphere is 1361 W/m2. Light scattered from the edges
/// of clouds adds to the direct beam for minutes, the more so high in the mountains, so a file of
/// short means may exceed it; the bound leaves room for that. Radiation in kJ/m2 an hour is 3.6
/// times its W/m2, and passes the bound in any sunny hour.
extern const Bound short_wave_radiation;
/// Above the heaviest minutes of rain measured [m/s].
extern const Bound precipitation;
/// A factor on the wind speed of each segment.
extern const Bound wind_sheltering;

/// Which value of a weather record is held to which bound, counted after the day; the radiation
/// only where it is read.
struct WeatherColumn {
  int value;
  const Bound* bound;
};
std::span<const WeatherColumn> weather_columns(bool radiation_read);

// The water.

/// Liquid water: sea water freezes at -1.9 deg C, and water boils at 100 deg C at sea level.
extern const Bound water_temperature;
/// What a waterbody's water can be while it runs: liquid, so neither above the boiling point, the
/// upper bound of `water_temperature`, nor colder than its freezing point by more than
/// `supercooling_margin` [deg C].
/// Water of salinity S [g/kg] freezes at this temperature, as the ice computation has it: -1.9 deg
/// C for sea water, falling in a straight line below 35 g/kg and along a curve above [deg C].
double freezing_point(double grams_per_kg);
/// Natural water is seldom more than a tenth of a degree below its freezing point: ice forms on
/// any crystal or dust. No sound run goes further below [deg C], but where the detailed ice
/// computation lets a thin surface layer cool further before it forms ice, by as much again.
inline constexpr double supercooling_margin = 3.0;
/// The coldest that liquid water of salinity S [g/kg] can be in a run [deg C].
double coldest_liquid_water(double grams_per_kg);
/// The salinity of salt water, in practical salinity units, close to g/kg: the densest brines hold
/// some 440 g/kg; salt water in mg/l is 1000 times larger.
extern const Bound salinity;

/// Water in deg F is 32 or more, and a lake's deep water at 4 deg C is 39.2. No lake, river,
/// reservoir or estuary but one fed by hot springs is as warm as 38 deg C through all its depth,
/// though a shallow tropical pond or a cooling pond may be 32 to 36: a waterbody whose initial
/// temperature is nowhere below 38 deg C is most likely in deg F.
extern const Bound initial_water_temperature;

/// The bound of a constituent, by its family; the generic constituents, whose unit is free, are
/// held to none but 0. `label` names it in the message.
ValueRange concentration_range(const ConstituentLayout& layout, int constituent,
                               std::string_view label, int first, int last = 0);

/// The same in a waterbody of salt water, whose first constituent is the salinity, about g in a kg,
/// rather than the dissolved solids, in g/m3.
ValueRange salt_water_range(const ConstituentLayout& layout, int constituent,
                            std::string_view label, int first, int last = 0);

/// The salinity of salt water: above the densest brine [practical salinity units].
extern const Bound salt_water_salinity;

/// The families of constituents and their bounds, for the documents.
std::span<const Bound> constituent_bounds();

/// Water under the strongest photosynthesis holds about twice the oxygen of saturation; at 0 deg C
/// that is twice 14.6 g/m3, more than water at any warmer temperature holds [g/m3].
double most_oxygen();

// A series as a whole. A slip of unit can keep each value within its bounds, but not the whole:
// these judge all the values that a series gives up to the end of the run.

/// Water in deg F is 32 or more, and a year of it, or any warm season, reaches 50 (10 deg C). No
/// river or inflow but the outfall of a power plant's cooling water or a hot spring is as warm as
/// 32 deg C all through a run and reaches 50 deg C: a series that does is most likely in deg F.
/// A cooling pond at 35 to 42 deg C all year stays below 50.
inline constexpr double fahrenheit_freezing = 32.0;
inline constexpr double fahrenheit_warm = 50.0;

/// Means are judged over a month at least, the span of the records of the extremes below.
inline constexpr double shortest_judged_span = 28.0;  ///< [days]
/// The hottest month measured, July 2018 in Death Valley, had a mean of 42.3 deg C; air in deg F
/// in a temperate year has a mean of some 50.
inline constexpr double hottest_month_mean = 45.0;  ///< [deg C]
/// The windiest month measured, July 1913 at Cape Denison in Antarctica, had a mean of 24.9 m/s;
/// a wind ten times too strong, or in km/h, has a mean of some 20 to 50.
inline constexpr double windiest_month_mean = 25.0;  ///< [m/s]
/// The brightest days of a month of records give more than a sixth of the short wave that
/// reaches the top of the atmosphere over them, even under the most persistent cloud; a day's
/// MJ/m2, read as W/m2, gives some 6 % of it.
inline constexpr double least_share_of_sun = 0.15;
/// Below this mean at the top of the atmosphere, in the polar night and near it, the share is
/// not judged [W/m2].
inline constexpr double judged_sun = 100.0;

/// The daily mean of the short wave at the top of the atmosphere [W/m2], at the latitude `degrees`
/// on `day`, counted from 1 January (the formulas of Allen and others, FAO Irrigation and
/// Drainage Paper 56, 1998).
double top_of_atmosphere_radiation(double degrees, double day);

// The flows.

/// A water body through which a day's flow passes more times than all that its grid can hold
/// would be renewed every 86 seconds, which no flood does; a flow in m3 a day instead of m3/s
/// passes 86,400 times more.
inline constexpr double most_renewals_a_day = 1000.0;

/// A river reach renews itself a few times a day, and a short one in flood some tens of times; a
/// computation that fails has a likelier cause in a flow that renews its water body more often.
inline constexpr double doubtful_renewals_a_day = 50.0;

// The set-up.

/// A share of sunlight that reaches a segment, as the shade file gives it; one below 0 asks for it
/// to be computed.
extern const Bound shade_factor;
/// The share of sunlight that the foliage of a bank holds back.
extern const Bound foliage_density;
/// The height of the horizon seen from a segment [rad].
extern const Bound horizon_angle;
/// The bearing of a segment [rad].
extern const Bound segment_orientation;
extern const Bound latitude;
extern const Bound longitude;

/// Counts the values that lie beyond a bound, and keeps the place of the first.
class BeyondBound {
 public:
  explicit BeyondBound(const Bound& bound) : bound_(&bound) {}

  /// Whether the value is beyond.
  bool look_at(double value, const Place& place);

  [[nodiscard]] bool any() const { return count_ > 0; }
  [[nodiscard]] const Place& first() const { return first_; }

  /// For example "the shade factor is above 1 in 3 of the 12 segments read, the first of them
  /// here; ...", with `looked_at` counted in `items`.
  [[nodiscard]] std::string reason(int looked_at, std::string_view items) const;

 private:
  const Bound* bound_;
  int count_ = 0;
  Place first_;
};

/// Every bound above, for the documents.
std::span<const Bound* const> all_bounds();

}  // namespace pelmaridon::natural
