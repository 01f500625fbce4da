#pragma once

// The sizes that the quantities of the input series reach in nature. A value beyond them is no
// rare event but most likely another unit or another column, and is warned of at start; the run
// still takes it as read.

namespace pelmaridon::natural {

/// The lowest air temperature measured, -89.2 deg C, and the highest, 56.7 deg C [deg C]. A dew
/// point lies at or below the air temperature, so it is held to the same.
inline constexpr double lowest_air_temperature = -90.0;
inline constexpr double highest_air_temperature = 60.0;

/// Liquid water: sea water freezes at -1.9 deg C, and water boils at 100 deg C at sea level.
inline constexpr double lowest_water_temperature = -2.0;
inline constexpr double highest_water_temperature = 100.0;

/// The strongest gust measured, 113.3 m/s in a tropical cyclone; a mean wind stays far below it.
inline constexpr double strongest_wind = 113.3;  ///< [m/s]

/// Cloud cover is given in tenths of the sky.
inline constexpr double overcast = 10.0;

/// Short-wave radiation at the top of the atmosphere is 1361 W/m2. Light scattered from the edges
/// of clouds adds to the direct beam for minutes, the more so high in the mountains, so a file of
/// short means may exceed it; the bound leaves room for that. Radiation in kJ/m2 an hour is 3.6
/// times its W/m2, and passes the bound in any sunny hour.
inline constexpr double brightest_sun = 2000.0;  ///< [W/m2]

/// The heaviest minute of rain measured, 31.2 mm [m/s].
inline constexpr double heaviest_rain = 31.2e-3 / 60.0;

/// Water under the strongest photosynthesis holds about twice the oxygen of saturation; at 0 deg C
/// that is twice 14.6 g/m3, more than water at any warmer temperature holds.
inline constexpr double oxygen_supersaturation = 2.0;

/// A water body through which a day's flow passes more times than all that its grid can hold
/// would be renewed every 86 seconds, which no flood does; a flow in m3 a day instead of m3/s
/// passes 86,400 times more.
inline constexpr double most_renewals_a_day = 1000.0;

/// A river reach renews itself a few times a day, and a short one in flood some tens of times; a
/// computation that fails has a likelier cause in a flow that renews its water body more often.
inline constexpr double doubtful_renewals_a_day = 50.0;

}  // namespace pelmaridon::natural
