/*
 * Holds the table of bounds that input values are checked against, each with the words of its
 * warning, and turns those bounds into checks. A check of a record goes through `range_of`, which
 * copies a bound into a `ValueRange`; for constituents, `family_of` first chooses the bound from
 * the constituent's index. Values looked at one by one go through `BeyondBound`, which keeps a
 * pointer to a bound, counts what lies outside and words one message for them all. Both paths take
 * their wording from `bounds_text`, so a changed limit or phrase reaches both. Two formulas, for
 * freezing and for sunlight, give limits that vary with salinity or with latitude and day.
 */
#include "model/natural_ranges.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "model/constants.hpp"
#include "model/oxygen_saturation.hpp"
#include "support/text.hpp"

namespace pelmaridon::natural {
namespace {

// `Bound` holds views, not strings, so its texts must outlive it. These shared ones view string
// literals, which last as long as the program; a view of a temporary string would dangle.
constexpr std::string_view air_reason =
    "no air on Earth has been measured so cold or so hot; is it in another unit or column?";
constexpr std::string_view turn_reason =
    "an angle in radians lies within a turn, 2 pi (6.283), of 0; is it in degrees?";
constexpr std::string_view turn_source =
    "a turn is 2 pi radians, 6.283; the bound leaves room for a direction of 360 degrees, "
    "north, rounded up, such as 6.28319";
constexpr std::string_view air_source =
    "the coldest air measured, -89.2 °C at Vostok in 1983, and the hottest, 56.7 °C in Death "
    "Valley in 1913 (World Meteorological Organization, archive of weather and climate extremes)";

/// Above it an angle is more than a turn. A direction of 360 degrees, north, converted and rounded
/// to a field, such as 6.28319, lies a little above 2 pi; the bound leaves room for that.
constexpr double full_turn = 6.3;
/// Above it an angle is more than a right angle, with room for a rounded pi / 2 such as 1.5708.
constexpr double right_angle = 1.6;

}  // namespace

// The limits are wide, so a slip of unit shows only in part. Air of 300 K lies beyond 60, and so
// does 70 deg F, but 50 deg F passes as 50 deg C; `hottest_month_mean` in the header is meant for
// such a series as a whole.
const Bound air_temperature{.quantity = "the air temperature",
                            .low = -90.0,
                            .high = 60.0,
                            .unit = " deg C",
                            .reason = air_reason,
                            .source = air_source};
const Bound dew_point{.quantity = "the dew point",
                      .low = -90.0,
                      .high = 60.0,
                      .unit = " deg C",
                      .reason = air_reason,
                      .source = "as the air: the dew point is not above the air temperature"};
const Bound rain_temperature{.quantity = "the temperature of the rain",
                             .low = -90.0,
                             .high = 60.0,
                             .unit = " deg C",
                             .reason = air_reason,
                             .source = "as the air"};
// The bound is inclusive, so the record gust itself passes. A wind in km/h stays unnoticed up to
// 113.3, which is a true wind of about 31.5 m/s.
const Bound wind_speed{.quantity = "the wind speed",
                       .low = 0.0,
                       .high = 113.3,
                       .unit = " m/s",
                       .reason =
                           "no gust has been measured stronger; is it in km/h or knots, or "
                           "in another column?",
                       .source =
                           "the strongest gust measured, 113.3 m/s on Barrow Island in "
                           "1996 (World Meteorological Organization)"};
// Both signs are allowed, so a direction may be given as -1.57 or as 4.71. In degrees, values from
// 0 to 6.3 pass, and a wind from 90 is caught. With `words` set, `bounds_text` does not build
// "below -6.3 or above 6.3".
const Bound wind_direction{.quantity = "the wind direction",
                           .low = -full_turn,
                           .high = full_turn,
                           .reason = turn_reason,
                           .source = turn_source,
                           .words = "more than 6.3 either way"};
const Bound cloud_cover{.quantity = "the cloud cover",
                        .low = 0.0,
                        .high = 10.0,
                        .reason = "the cover is in tenths of the sky; is it in percent?",
                        .source = "it is in tenths of the sky, not in percent",
                        .words = "outside 0 to 10"};
// Radiation in kJ/m2 an hour exceeds 2000 only when the true value is above about 556 W/m2, since
// 2000 / 3.6 = 555.6. Dull hours in that unit therefore pass, and the bright ones give the slip
// away.
const Bound short_wave_radiation{
    .quantity = "the short-wave radiation",
    .low = 0.0,
    .high = 2000.0,
    .unit = " W/m2",
    .reason = "the sun gives 1361 W/m2 above the atmosphere; is it in another unit or column?",
    .source =
        "the sun gives 1361 W/m2 above the atmosphere (Kopp and Lean, Geophysical Research "
        "Letters, 2011); light from the edges of clouds adds to it for minutes; in kJ/m2 an "
        "hour it is 3.6 times larger"};
// The limit is so small because the unit is m/s: 0.0007 * 60 s * 1000 mm = 42 mm a minute. Even a
// light rain of 1 mm an hour, left in mm, reads as 1 and lies far beyond it.
const Bound precipitation{
    .quantity = "the precipitation",
    .low = 0.0,
    .high = 0.0007,
    .unit = " m/s",
    .reason =
        "no minute of rain has been measured heavier; is it in mm, or per hour or day "
        "rather than per second?",
    .source =
        "the heaviest minutes of rain measured, 31.2 mm at Unionville, Maryland, in 1956, "
        "and 38 mm at Barot, Guadeloupe, in 1970 (records of the World Meteorological "
        "Organization and the U.S. National Weather Service); 0.0007 m/s is 42 mm a minute"};
const Bound wind_sheltering{
    .quantity = "the wind sheltering",
    .low = 0.0,
    .high = 3.0,
    .reason =
        "it is a factor on the wind speed, 1 where nothing shelters the water; is it in "
        "percent?",
    .source =
        "a factor on the wind; it may raise a wind measured on land to that over open "
        "water, by a ratio that stays below 2 (U.S. Army Corps of Engineers, Shore "
        "Protection Manual, 1984); in percent it is 100 times larger",
    .words = "outside 0 to 3"};

// The entries must stay in this order, with the radiation last, because leaving it out is done by
// cutting the span one short. A column added after it would be the one dropped instead, unless the
// 5 and 6 below change too.
std::span<const WeatherColumn> weather_columns(bool radiation_read) {
  // Static, because the returned span points into this array and would dangle if the array ended
  // with the call.
  static constexpr std::array<WeatherColumn, 6> columns{{{1, &air_temperature},
                                                         {2, &dew_point},
                                                         {3, &wind_speed},
                                                         {4, &wind_direction},
                                                         {5, &cloud_cover},
                                                         {6, &short_wave_radiation}}};
  return std::span(columns).first(radiation_read ? 6 : 5);
}

// This is a fixed bound for water temperatures that are read in. The limit for a given salinity
// comes from `coldest_liquid_water`, which for brine lies well below this -2.
const Bound water_temperature{
    .quantity = "the water temperature",
    .low = -2.0,
    .high = 100.0,
    .unit = " deg C",
    .reason = "no liquid water is colder or hotter; is it in another unit or column?",
    .source =
        "sea water freezes at -1.9 °C, and water boils at 100 °C at sea level; the brines of a "
        "few Antarctic lakes, such as Deep Lake at some -18 °C, stay liquid colder, and are "
        "warned of too"};
// Below 35 g/kg the line applies, so 20 g/kg gives -0.0545 * 20 = -1.09 deg C and fresh water
// gives 0. From 35 g/kg on the curve applies, so 100 g/kg gives -0.31462 - 4.177 - 1.66, about
// -6.15 deg C. The argument is in g/kg; a salinity in mg/l would give an absurdly low temperature.
double freezing_point(double grams_per_kg) {
  const double S = grams_per_kg;
  return S < 35 ? -0.0545 * S : -0.31462 - 0.04177 * S - 0.000166 * S * S;
}

// Fresh water may thus fall to 0 - 3 = -3 deg C, and a brine of 100 g/kg to about -9.15 deg C. As
// it builds on `freezing_point`, a change to that formula shifts this limit by the same amount.
double coldest_liquid_water(double grams_per_kg) {
  return freezing_point(grams_per_kg) - supercooling_margin;
}

// The numbers are those of `salt_water_salinity` further down; the two differ in the unit printed
// and in the wording. A change to the limit of one should be weighed for the other.
const Bound salinity{
    .quantity = "the salinity",
    .low = 0.0,
    .high = 450.0,
    .unit = " g/kg",
    .reason =
        "no brine holds so much salt; salt water is in practical salinity units, about g/kg; "
        "is it in mg/l?",
    .source =
        "the densest brines, of calcium chloride, such as Don Juan Pond's in Antarctica, hold "
        "some 440 g/kg; the Dead Sea some 340, and sea water 35 (Hem, Study and Interpretation "
        "of the Chemical Characteristics of Natural Water, U.S. Geological Survey Water-Supply "
        "Paper 2254, 1985); salt water in mg/l is 1000 times larger"};
// The sense is the reverse of the other bounds: ordinary water lies below `low`.
// `BeyondBound::look_at` would return true for a lake at 20 deg C, so what deserves a warning is a
// waterbody in which no value is beyond. `high` is left infinite.
const Bound initial_water_temperature{
    .quantity = "the initial temperature",
    .low = 38.0,
    .unit = " deg C",
    .reason =
        "no lake, river, reservoir or estuary is as warm as 38 deg C down to its bed, unless "
        "fed by hot springs, but water in deg F is 32 or more, and 39.2 at 4 deg C; is it in "
        "deg F?",
    .source =
        "the deep water of the warmest lakes, in the tropics, is 22 to 30 °C (Lewis, "
        "Tropical Limnology, Annual Review of Ecology and Systematics, 1987), and a shallow "
        "tropical pond or a cooling pond may be 32 to 36 °C throughout; water at 3.3 °C or "
        "warmer is 38 or more in °F",
    .words = "nowhere below 38 deg C"};

namespace {

// The families of constituents [g/m3]. Each bound lies above the richest natural water and the
// strongest waste water that a reservoir may receive: liquid manure, the leachate of a landfill,
// the effluents of industry. So a value in ug/l passes a bound only where the water is rich.

const Bound dissolved_solids{
    .quantity = "dissolved solids or salinity",
    .low = 0.0,
    .high = 1000000.0,
    .unit = " g/m3",
    .reason = "no brine holds so much salt; is a column out of place?",
    .source =
        "the densest brines, of calcium chloride, such as Don Juan Pond's in Antarctica, are "
        "more than 40 % salt by weight, some 600,000 g/m3; the Dead Sea holds some 340 g in a "
        "kg, and sea water 35,000 g/m3 (Hem, Study and Interpretation of the Chemical "
        "Characteristics of Natural Water, U.S. Geological Survey Water-Supply Paper 2254, "
        "1985)"};
// `high` keeps its default of infinity and no unit is given, so `bounds_text` yields just "below
// 0". `family_of` also falls back on this bound for an index that it matches to no other family.
const Bound generic{.quantity = "a generic constituent",
                    .low = 0.0,
                    .reason = "no water holds less than none; is a column out of place?",
                    .source = "its unit is the modeller's own"};
const Bound suspended_solids{
    .quantity = "suspended solids",
    .low = 0.0,
    .high = 2650000.0,
    .unit = " g/m3",
    .reason =
        "that is more than a cubic metre of quartz weighs; is it in another unit or "
        "column?",
    .source =
        "a cubic metre of quartz weighs 2,650,000 g (CRC Handbook of Chemistry and "
        "Physics); the densest mud floods, in the loess of the Yellow River, carry about "
        "1,000,000 g/m3 (Wan and Wang, Hyperconcentrated Flow, 1994)"};
const Bound phosphorus{
    .quantity = "phosphate and organic phosphorus",
    .low = 0.0,
    .high = 5000.0,
    .unit = " g/m3",
    .reason =
        "liquid manure and the richest soda lakes hold about 1000 g/m3 of phosphorus at most; "
        "is it in ug/l, or in another column?",
    .source =
        "untreated domestic waste water holds 4 to 12 g/m3 of phosphorus (Metcalf & Eddy, "
        "Wastewater Engineering: Treatment and Reuse, 4th edition, 2003), the "
        "effluent of a manure lagoon tens to hundreds, liquid manure and the brines of the "
        "richest soda lakes about 1000; natural fresh water seldom 1 g/m3 (Hem, 1985). Phosphorus "
        "of a lake in µg/l passes the bound only where it is above 5000 µg/l"};
const Bound nitrogen{
    .quantity = "ammonium, nitrate and organic nitrogen",
    .low = 0.0,
    .high = 20000.0,
    .unit = " g/m3",
    .reason =
        "urine, the richest in nitrogen of waste waters, holds about 9000 g/m3; is it in "
        "ug/l, or in another column?",
    .source =
        "untreated domestic waste water holds 20 to 85 g/m3 of nitrogen (Metcalf & Eddy, 2003), "
        "the leachate of a young landfill up to some 2000 g/m3 of ammonium nitrogen (Kjeldsen "
        "and others, Critical Reviews in Environmental Science and Technology, 2002), liquid "
        "manure some thousands, and urine about 9000. Nitrogen of a lake in µg/l passes the "
        "bound only where it is above 20,000 µg/l"};
const Bound silica{.quantity = "silica",
                   .low = 0.0,
                   .high = 5000.0,
                   .unit = " g/m3",
                   .reason =
                       "the alkaline brines of soda lakes, the richest in silica, hold less; is "
                       "it in another unit or column?",
                   .source =
                       "natural water holds mostly 1 to 30 g/m3 of silica, and hot springs a "
                       "few hundred (Hem, 1985); the alkaline brines of soda lakes, in which "
                       "silica dissolves the more, up to some thousands"};
const Bound iron{.quantity = "iron",
                 .low = 0.0,
                 .high = 200000.0,
                 .unit = " g/m3",
                 .reason =
                     "the most acid mine water holds less; is it in another unit or "
                     "column?",
                 .source =
                     "the acid mine water of Iron Mountain, California, the most acid "
                     "known, holds up to some 100,000 g/m3 of iron (Nordstrom and others, "
                     "Environmental Science & Technology, 2000)"};
const Bound organic_matter{
    .quantity = "organic matter and CBOD",
    .low = 0.0,
    .high = 300000.0,
    .unit = " g/m3",
    .reason =
        "the strongest industrial waste waters hold some 200,000 g/m3 of organic matter; is "
        "it in another unit or column?",
    .source =
        "untreated domestic waste water holds up to about 1000 g/m3 of organic matter, as its "
        "chemical oxygen demand (Metcalf & Eddy, 2003); the leachate of a young landfill up to "
        "some 150,000 (Kjeldsen and others, 2002); the strongest industrial waste waters, the "
        "vinasse of distilleries and the waste water of olive mills, some 100,000 to 200,000"};
const Bound algae{.quantity = "algae",
                  .low = 0.0,
                  .high = 5000.0,
                  .unit = " g/m3",
                  .reason =
                      "the densest blooms and sewage ponds hold some hundreds of g/m3; is "
                      "it in another unit or column?",
                  .source =
                      "the densest blooms and waste-stabilisation ponds hold some hundreds "
                      "of g/m3 of algae (Chapra, Surface Water-Quality Modeling, 1997)"};
const Bound zooplankton{.quantity = "zooplankton",
                        .low = 0.0,
                        .high = 1000.0,
                        .unit = " g/m3",
                        .reason =
                            "the densest zooplankton is some tens of g/m3; is it in "
                            "another unit or column?",
                        .source =
                            "the densest zooplankton of lakes and ponds is some tens of "
                            "g/m3 (Wetzel, Limnology, 3rd edition, 2001)"};
// Twice 14.6 is 29.2, and the limit lies just above it. Oxygen in percent of saturation is caught
// at 100, but percentages up to 29 pass as g/m3. `most_oxygen` hands out the same number, so
// changing it here changes it there too.
const Bound oxygen{.quantity = "dissolved oxygen",
                   .low = 0.0,
                   .high = 29.25,
                   .unit = " g/m3",
                   .reason =
                       "water holds about twice its saturation, 14.6 g/m3 at 0 deg C, at "
                       "most, unless given pure oxygen; is it in percent of saturation?",
                   .source =
                       "water holds about twice its saturation at most, and saturation is "
                       "highest at 0 °C, 14.6 g/m3 (Chapra, 1997); oxygen in percent of "
                       "saturation is above. Water of an oxygenation system, which dissolves "
                       "pure oxygen, can hold more, and is warned of too"};
const Bound inorganic_carbon{
    .quantity = "inorganic carbon",
    .low = 0.0,
    .high = 100000.0,
    .unit = " g/m3",
    .reason =
        "the soda lakes, the richest in carbonate, hold less; is it in another unit or "
        "column?",
    .source =
        "the brines of soda lakes, such as Lake Magadi, the richest in carbonate, hold some "
        "tens of thousands of g/m3 of inorganic carbon (Eugster, Chemistry and origin of the "
        "brines of Lake Magadi, Kenya, Mineralogical Society of America Special Paper 3, "
        "1970)"};
const Bound alkalinity{.quantity = "alkalinity",
                       .low = 0.0,
                       .high = 500000.0,
                       .unit = " g/m3",
                       .reason =
                           "the soda lakes, the most alkaline, hold less; is it in another "
                           "unit or column?",
                       .source =
                           "the brines of soda lakes hold up to some 250,000 g/m3 of "
                           "alkalinity as CaCO3 (Eugster, 1970)"};

// These are copies of the thirteen bounds above, made for `constituent_bounds`; `family_of`
// returns the originals. The array must stand after them, since objects in one source file are
// initialised from top to bottom. A new family needs an entry here, a larger count and a branch in
// `family_of`; a count too large by one would leave an empty `Bound` at the end.
const std::array<Bound, 13> families{
    dissolved_solids, generic, suspended_solids, phosphorus, nitrogen,         silica,    iron,
    organic_matter,   algae,   zooplankton,      oxygen,     inorganic_carbon, alkalinity};

// Finds the family by trying the layout's ranges and single indices in turn; the first match wins.
// The reference is to an object that lasts as long as the program, so a caller may keep it.
const Bound& family_of(const ConstituentLayout& layout, int c) {
  // Both ends count as inside. A range whose `first` is greater than its `last` matches no index.
  const auto in = [c](const Range& range) { return c >= range.first && c <= range.last; };
  const auto is_any = [c](std::initializer_list<int> indices) {
    for (const int index : indices) {
      if (c == index) return true;
    }
    return false;
  };
  if (c == ConstituentLayout::dissolved_solids_index) return dissolved_solids;
  if (in(layout.suspended_solids)) return suspended_solids;
  // The CBOD groups are split over three families: their phosphorus is judged here, their nitrogen
  // with the nitrogen and their carbon with the organic matter. The phosphorus and nitrogen held
  // in dissolved and particulate organic matter are likewise set apart from the matter itself, so
  // a limit of 300,000 g/m3 is not applied to phosphorus, whose own is 5000.
  if (in(layout.cbod_phosphorus) ||
      is_any({layout.phosphate_index, layout.ldom_p_index, layout.rdom_p_index, layout.lpom_p_index,
              layout.rpom_p_index})) {
    return phosphorus;
  }
  if (in(layout.cbod_nitrogen) ||
      is_any({layout.ammonium_index, layout.nitrate_index, layout.ldom_n_index, layout.rdom_n_index,
              layout.lpom_n_index, layout.rpom_n_index})) {
    return nitrogen;
  }
  if (is_any({layout.dissolved_silica_index, layout.particulate_silica_index})) return silica;
  if (c == layout.iron_index) return iron;
  if (in(layout.cbod_carbon) ||
      is_any({layout.ldom_index, layout.rdom_index, layout.lpom_index, layout.rpom_index})) {
    return organic_matter;
  }
  if (in(layout.algae)) return algae;
  if (in(layout.zooplankton)) return zooplankton;
  if (c == layout.dissolved_oxygen_index) return oxygen;
  if (c == layout.tic_index) return inorganic_carbon;
  if (c == layout.alkalinity_index) return alkalinity;
  // An index that matches nothing above ends here without an error, and is then held only to not
  // being negative. A constituent added to the layout but not to this function would be checked
  // just that loosely.
  return generic;
}

}  // namespace

// Builds the phrase from whichever limits are finite, unless the bound brings its own words. The
// air temperature, with -90 and 60, gives "below -90 or above 60 deg C".
std::string bounds_text(const Bound& bound) {
  if (!bound.words.empty()) return std::string(bound.words);
  const bool low = std::isfinite(bound.low);
  const bool high = std::isfinite(bound.high);
  std::string text;
  if (low) text = "below " + number_text(bound.low);
  if (low && high) text += " or ";
  if (high) text += "above " + number_text(bound.high);
  // The unit follows the upper number only, so a bound without an upper limit prints none, even if
  // its `unit` is set. Such a bound needs `words` to show its unit, as the initial temperature
  // does with "nowhere below 38 deg C".
  return text + (high ? std::string(bound.unit) : "");
}

// A `last` of 0 stands for a single value: `first` = 3 alone gives the range 3 to 3. The texts are
// copied into strings, so the result does not depend on the bound's views.
ValueRange range_of(const Bound& bound, int first, int last) {
  return {.first = first,
          .last = last == 0 ? first : last,
          .low = bound.low,
          .high = bound.high,
          .quantity = std::string(bound.quantity),
          .bounds = bounds_text(bound),
          .reason = std::string(bound.reason)};
}

// The limits, their wording and the reason come from the family, but the quantity is replaced, so
// that the message names the constituent by its label and not the whole family, such as "ammonium,
// nitrate and organic nitrogen".
ValueRange concentration_range(const ConstituentLayout& layout, int constituent,
                               std::string_view label, int first, int last) {
  ValueRange range = range_of(family_of(layout, constituent), first, last);
  range.quantity = "the concentration of " + std::string(label);
  return range;
}

const Bound salt_water_salinity{
    .quantity = "salinity",
    .low = 0.0,
    .high = 450.0,
    .unit = " psu",
    .reason =
        "no brine holds so much salt, and the salinity of salt water is in practical "
        "salinity units, about g in a kg; is it in mg/l or g/m3?",
    .source =
        "sea water holds 35 kg/m3 of salt, the Dead Sea some 340 g in a kg, and the densest "
        "brines, of calcium chloride, such as Don Juan Pond's in Antarctica, more than 40 % "
        "salt by weight (Hem, 1985); sea water in mg/l is 35,000"};

// Only the first constituent differs, as its number means something else here. Sea water is about
// 35 in practical salinity units but 35,000 in g/m3; held to the 1,000,000 of dissolved solids, a
// salinity given in g/m3 by mistake would pass, while the limit of 450 catches it.
ValueRange salt_water_range(const ConstituentLayout& layout, int constituent,
                            std::string_view label, int first, int last) {
  if (constituent != ConstituentLayout::dissolved_solids_index) {
    return concentration_range(layout, constituent, label, first, last);
  }
  ValueRange range = range_of(salt_water_salinity, first, last);
  range.quantity = "the concentration of " + std::string(label);
  return range;
}

std::span<const Bound> constituent_bounds() { return families; }

double most_oxygen() { return oxygen.high; }

// `low` is left at minus infinity because a negative value is a request, not a slip: -1 passes,
// 0.8 passes, and 80, in percent, is beyond.
const Bound shade_factor{
    .quantity = "the shade factor",
    .high = 1.0,
    .reason =
        "it is the share of the sunlight that reaches the water, and one below 0 asks for "
        "it to be computed; is it in percent?",
    .source = "a share, 0 to 1; in percent it is 100 times larger",
    .words = "above 1"};
const Bound foliage_density{.quantity = "the density of the foliage",
                            .low = 0.0,
                            .high = 1.0,
                            .reason =
                                "it is the share of the shadow that the foliage holds back; "
                                "is it in percent?",
                            .source = "a share, 0 to 1",
                            .words = "outside 0 to 1"};
// In degrees, a horizon of 2 or more is caught, while one of 1 degree passes as 1 rad. Negative
// heights are allowed down to the same size, for a horizon below the level.
const Bound horizon_angle{
    .quantity = "the height of the horizon",
    .low = -right_angle,
    .high = right_angle,
    .reason =
        "no horizon stands more than a right angle, pi / 2 (1.571) rad, above or below the "
        "level; is it in degrees?",
    .source =
        "a right angle is pi / 2 radians, 1.571; the bound leaves room for a value rounded up",
    .words = "more than 1.6 either way"};
const Bound segment_orientation{.quantity = "the orientation of the segment",
                                .low = -full_turn,
                                .high = full_turn,
                                .reason = turn_reason,
                                .source = turn_source,
                                .words = "more than 6.3 either way"};
// No land lies nearer the North Pole than the north coast of Greenland, and the ocean beyond it has
// no banks for a laterally averaged water body. In the south, lakes lie under the ice sheet of
// Antarctica up to the pole itself, so the bound there is the pole.
const Bound latitude{
    .quantity = "the latitude",
    .low = -90.0,
    .high = 84.0,
    .unit = " degrees",
    .reason =
        "no lake, river or estuary lies nearer the North Pole than the north coast of Greenland, "
        "at 83.7 degrees, and none beyond a pole; are the latitude and the longitude in each "
        "other's place?",
    .source =
        "the northernmost land, Kaffeklubben Island off Greenland, lies at 83.7 degrees north, "
        "and the northernmost lake, Ward Hunt Lake, at 83.1; in the south, lakes lie under the "
        "ice of Antarctica up to the pole"};
// The range takes in both customs, west as negative numbers and a count from 0 to 360, so the
// bound alone does not tell which one a value follows.
const Bound longitude{.quantity = "the longitude",
                      .low = -360.0,
                      .high = 360.0,
                      .unit = " degrees",
                      .reason = "a longitude lies within a turn of Greenwich",
                      .source = "a turn is 360 degrees",
                      .words = "more than 360 degrees either way"};

// Averages over 24 hours, night included: the sun's height is integrated from sunrise to sunset
// and divided by the whole day, which leaves the factor 1 / pi. At 80 degrees north on day 172 the
// sun does not set, and the result is about 1361 * 0.9675 * sin(80 deg) * sin(0.409), some 516
// W/m2.
double top_of_atmosphere_radiation(double degrees, double day) {
  constexpr double solar_constant = 1361.0;  ///< [W/m2]
  constexpr double days_a_year = 365.0;
  const double phi = degrees * pi / 180.0;
  // The day enters only through sines and cosines of this angle, so it wraps around: day 366 gives
  // the same as day 1, and a count that runs on over years drifts only by the leap days.
  const double angle = 2.0 * pi * day / days_a_year;
  const double distance_factor = 1.0 + 0.033 * std::cos(angle);
  // The sun's angle from the equator [rad], at most 0.409, or 23.4 degrees. It passes zero near
  // day 81, where the angle is 1.39, and is positive in the northern summer.
  const double declination = 0.409 * std::sin(angle - 1.39);
  // Near the poles the product leaves -1 to 1, for which `acos` would give NaN. Clamped to 1, it
  // makes the sunset angle 0 and the result 0, the polar night; clamped to -1, it makes the angle
  // pi, a day without sunset. At 80 degrees north on day 172 it is about -2.46 and becomes -1.
  const double cosine = std::clamp(-std::tan(phi) * std::tan(declination), -1.0, 1.0);
  const double sunset_angle = std::acos(cosine);
  return solar_constant / pi * distance_factor *
         (sunset_angle * std::sin(phi) * std::sin(declination) +
          std::cos(phi) * std::cos(declination) * std::sin(sunset_angle));
}

// A value equal to a limit is within. A NaN fails both comparisons and so counts as beyond, which
// would not hold if the test were turned round into `value < low || value > high`.
bool BeyondBound::look_at(double value, const Place& place) {
  if (value >= bound_->low && value <= bound_->high) return false;
  // The place is stored before the count leaves zero and is not overwritten later. `first()`
  // therefore means something only once `any()` is true; before that it returns a default `Place`.
  if (count_++ == 0) first_ = place;
  return true;
}

// The class counts only the values beyond, so the caller must supply how many it looked at. Called
// with nothing beyond, it would still write a sentence, "in 0 of the ...", so `any()` is to be
// asked first.
std::string BeyondBound::reason(int looked_at, std::string_view items) const {
  return std::string(bound_->quantity) + " is " + bounds_text(*bound_) + " in " +
         std::to_string(count_) + " of the " + std::to_string(looked_at) + ' ' +
         std::string(items) + ", the first of them here; " + std::string(bound_->reason);
}

// Holds pointers to the bounds themselves, not copies as in `families`, and leaves the constituent
// families to `constituent_bounds`. The count of 18 must grow with the list: too few fails to
// compile, but too many leaves null pointers at the end for a caller to follow.
std::span<const Bound* const> all_bounds() {
  static const std::array<const Bound*, 18> bounds{
      &air_temperature, &dew_point,          &rain_temperature,          &wind_speed,
      &wind_direction,  &cloud_cover,        &short_wave_radiation,      &precipitation,
      &wind_sheltering, &water_temperature,  &initial_water_temperature, &shade_factor,
      &foliage_density, &horizon_angle,      &segment_orientation,       &latitude,
      &longitude,       &salt_water_salinity};
  return bounds;
}

}  // namespace pelmaridon::natural
