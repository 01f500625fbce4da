/*
 * Holds the plausible ranges that fields of the cards share, as compile-time constants, so that
 * quantities of one kind are judged alike wherever they stand. A physical quantity has a low and a
 * high limit, mostly with a unit, a reason that asks about the likeliest slip, and a source that
 * backs the numbers. Counts, index numbers and choices set no limits here and describe their range
 * in words, since many of them depend on the counts of the model at hand. The numbers are repeated
 * in the texts, so a changed limit needs its reason, source and words changed with it.
 */
#pragma once

// Bounds that many fields of the cards share: of places, days and coefficients of the same kind.
// Each lies beyond what any water body, sediment or organism has been measured to hold, so that a
// value beyond it is most likely in another unit; the reason names the likeliest.

#include "model/natural_ranges.hpp"

namespace pelmaridon::bounds {

using natural::Bound;
using natural::none;

// Places and times.

inline constexpr Bound elevation{
    .low = -11000.0,
    .high = 9000.0,
    .unit = " m",
    .reason = "no ground lies deeper or higher; is it in feet, or on another datum?",
    .source =
        "the deepest floor of the ocean, the Challenger Deep, lies 10,935 m below the sea, and "
        "the highest summit, Mount Everest, 8849 m above it"};
// 1,000,000 days over 365.25 is some 2738 years, so a "never" of 99999, some 274 years, lies well
// inside. A time in seconds passes the limit after 11.6 days. The low limit leaves about a year
// before day 1.
inline constexpr Bound julian_day{
    .low = -366.0,
    .high = 1000000.0,
    .unit = " days",
    .reason =
        "that is more than 2700 years from the first day of the calendar year; is it in "
        "seconds rather than days?",
    .source =
        "days from the first day of the calendar year, 1 at its start; a day far ahead, "
        "such as 99999, stands for never"};
// Shares the high limit of julian_day, but starts at 0, as an interval cannot run backwards.
// Twelve days given in seconds are 1,036,800 and lie beyond it.
inline constexpr Bound interval_days{
    .low = 0.0,
    .high = 1000000.0,
    .unit = " days",
    .reason = "that is more than 2700 years; is it in seconds rather than days?",
    .source = "an interval in days; one far longer than the run stands for never"};
// There is no lower limit here; only the upper one, the 86,400 seconds of a day, can be passed. A
// step of 100 s given in milliseconds is 100,000 and passes it.
inline constexpr Bound step_seconds{
    .low = -none,
    .high = 86400.0,
    .unit = " s",
    .reason = "no step of this model is longer than a day; is it in another unit?",
    .source =
        "a step of the hydrodynamics is held to the stability limit, which in the largest "
        "lakes and at the coarsest grids is some hours"};
// Reaches to 10 rather than 1 because a value somewhat above 1 still has a meaning, namely 1. A
// share of 0.85 given in percent is 85 and falls outside.
inline constexpr Bound step_fraction{
    .low = 0.0,
    .high = 10.0,
    .reason =
        "it is the share of the stable step that is taken, and one above 1 is taken as 1; "
        "is it in percent?",
    .source = "a share, 0 to 1; one above 1 means 1, and one in percent is 100 times larger",
    .words = "outside 0 to 10"};
// Height over length, so 1 is the tangent of 45 degrees. Both signs are allowed, for a bed that
// falls either way. A slope of 2 percent must be given as 0.02; given as 2 it lies beyond.
inline constexpr Bound slope{
    .low = -1.0,
    .high = 1.0,
    .unit = " m/m",
    .reason =
        "that is 45 degrees or steeper, which no river bed holds for a segment; is it in "
        "percent or degrees?",
    .source = "the steepest mountain torrents fall some 0.3 m in a metre"};
// The limit is 200 km. A width of 300 m given in millimetres is 300,000 and lies beyond it.
inline constexpr Bound width_m{
    .low = 0.0,
    .high = 200000.0,
    .unit = " m",
    .reason = "no lake, river or estuary is so wide; is it in another unit?",
    .source =
        "the widest estuary, of the Rio de la Plata, is some 220 km at its mouth; a "
        "structure lies within its water body"};
// Five times the limit of width_m, because a pipe or canal may join water bodies that lie far
// apart.
inline constexpr Bound length_m{
    .low = 0.0,
    .high = 1000000.0,
    .unit = " m",
    .reason = "that is more than 1000 km; is it in another unit?",
    .source = "the longest pipelines and canals between two water bodies are some hundreds of km"};
// Two meanings share this range: from 0 up it is a depth in metres, below 0 it is a layer number
// with its sign turned, such as -12 for layer 12. The low limit therefore counts layers, not
// metres, and raising it to 0 would bar the layers.
inline constexpr Bound depth_m{
    .low = -1000.0,
    .high = 11000.0,
    .unit = " m",
    .reason =
        "no water is so deep, and a layer number below 0 has less than 1000 layers; is it "
        "in another unit?",
    .source = "the deepest ocean is 10,935 m deep; a negative value names a layer"};
// A day has 86,400 s, so a flow of only 4 m3/s given in m3 a day is 345,600 and already lies
// beyond the limit. The direction of a flow is not given by its sign here.
inline constexpr Bound flow_m3s{
    .low = 0.0,
    .high = 300000.0,
    .unit = " m3/s",
    .reason = "no river carries so much; is it in m3 a day, or in another unit?",
    .source = "the Amazon carries some 210,000 m3/s in flood, more than any other river"};

// Heat and the weather.

inline constexpr Bound sediment_temperature{
    .low = -20.0,
    .high = 45.0,
    .unit = " deg C",
    .reason =
        "no bed of a lake, river or estuary is so cold or so warm through the year; is it "
        "in kelvin or deg F?",
    .source =
        "the bed of a water body lies near the mean temperature of the ground around it, from "
        "some -20 °C in permafrost to some 35 °C in the hottest deserts (Williams and Smith, The "
        "Frozen Earth, 1989; Pollack and others, Reviews of Geophysics, 1993)"};
// The high limit is kept near 0 so that the freezing point of fresh water in other units, 32 deg F
// or 273.15 K, falls outside. The low one leaves room below the saltiest brines.
inline constexpr Bound freezing_temperature{
    .low = -60.0,
    .high = 5.0,
    .unit = " deg C",
    .reason =
        "fresh water freezes at 0 deg C, sea water at -1.9 and the saltiest brines above -55; "
        "is it in deg F or kelvin?",
    .source =
        "fresh water freezes at 0 °C, sea water at -1.9 °C, the brines of hypersaline lakes "
        "lower, and that of Don Juan Pond in Antarctica, of calcium chloride, not above -50 °C"};
// Allows for ice that has lasted many years; thickest_seasonal_ice below is the stricter mark for
// ice of one winter. Ice of 0.3 m given in cm is 30 and lies beyond the limit.
inline constexpr Bound ice_thickness{
    .low = 0.0,
    .high = 25.0,
    .unit = " m",
    .reason = "no lake ice is so thick; is it in cm or mm?",
    .source =
        "the thickest lake ice known, on Lake Vida in Antarctica, is some 19 m (Doran and "
        "others, Proceedings of the National Academy of Sciences, 2003)"};
/// A winter grows ice as the root of its degree-days of frost (Stefan's law), some 2.5 m in the
/// coldest climates at most (Ashton, River and Lake Ice Engineering, 1986); ice thicker than this
/// has outlasted summers [m].
inline constexpr double thickest_seasonal_ice = 5.0;
/// Ice that outlasts the summers lies only on the lakes of Antarctica and of the high Arctic, in
/// the polar deserts, all of them poleward of this [degrees].
inline constexpr double perennial_ice_latitude = 60.0;
// Conductivity over depth gives the size to expect: 1.5 W/m/K over 5 m is 0.3 W/m2/K. Multiplied
// by 100 that becomes 30, six times the limit, while 2.5 W/m/K over only half a metre just comes
// to 5.
inline constexpr Bound bed_heat_exchange{
    .low = 0.0,
    .high = 5.0,
    .unit = " W/m2/K",
    .reason =
        "a bed passes less heat than that; has it been multiplied by 100, or is it in "
        "another unit?",
    .source =
        "the heat that a bed exchanges is its conductivity, 0.5 to 2.5 W/m/K, over the depth of "
        "the yearly wave of heat, some metres (Jaeger, Heat Flow and Radioactivity, 1965; "
        "Hondzo and Stefan, Water Resources Research, 1994); calibrated values are 0.1 to 1"};
// A height of 10 m given in millimetres is 10,000 and lies beyond the limit.
inline constexpr Bound wind_height{
    .low = 0.0,
    .high = 1000.0,
    .unit = " m",
    .reason = "no mast measures the wind higher; is it in another unit?",
    .source = "the tallest masts that measure the wind stand some hundreds of metres high"};

// Light.

inline constexpr Bound water_extinction{
    .low = 0.0,
    .high = 15.0,
    .unit = " /m",
    .reason =
        "the blackest water absorbs less light; has it been multiplied by 100, or does it "
        "hold the terms of solids and organic matter that have fields of their own?",
    .source =
        "pure water absorbs some 0.02 to 0.1 /m of sunlight, and the darkest humic waters, "
        "coloured by dissolved organic matter, some 10 /m (Kirk, Light and Photosynthesis in "
        "Aquatic Ecosystems, 3rd edition, 2011)"};
// Extinction for each g/m3 of matter, so that times a concentration it gives an extinction per
// metre: 0.1 m2/g at 10 g/m3 adds 1 /m. The same 0.1 multiplied by 100 is 10, twice the limit.
inline constexpr Bound specific_extinction{
    .low = 0.0,
    .high = 5.0,
    .unit = " m2/g",
    .reason =
        "no matter in water absorbs so much light for its mass; is it per mg, or "
        "multiplied by 100?",
    .source =
        "suspended mineral matter absorbs some 0.02 to 0.2 m2/g, organic matter and algae 0.05 "
        "to 0.5 m2/g of dry mass (Kirk, 2011)"};
// Much wider than water_extinction, whose limit of 15 /m would question ordinary white ice and
// snow.
inline constexpr Bound ice_extinction{
    .low = 0.0,
    .high = 100.0,
    .unit = " /m",
    .reason = "no ice or snow absorbs so much light; is it in another unit?",
    .source =
        "clear ice absorbs some 1 to 2 /m, white ice and snow some 10 to 40 /m (Warren, "
        "Applied Optics, 1984; Perovich, 1996)"};
// The limit stands about half as high again as the sunlight above the atmosphere, so a value
// beyond it cannot be a light in W/m2 that a plant meets.
inline constexpr Bound light_saturation{
    .low = 0.0,
    .high = 2000.0,
    .unit = " W/m2",
    .reason =
        "that is more light than the sun gives; is it in another unit, such as umol/m2/s "
        "or lux?",
    .source =
        "the sun gives 1361 W/m2 above the atmosphere; algae and plants saturate at some "
        "10 to 300 W/m2 (Reynolds, The Ecology of Phytoplankton, 2006)"};

// Rates of living groups and of decay, given per day.

inline constexpr Bound growth_rate{
    .low = 0.0,
    .high = 10.0,
    .unit = " /day",
    .reason =
        "no alga, plant or animal of the water grows, breathes or dies so fast; is it per "
        "hour rather than per day, or multiplied by 24?",
    .source =
        "the fastest-growing algae divide some three times a day, a rate of some 3 /day, "
        "and zooplankton ingest at most some 2 /day (Reynolds, 2006; Chapra, Surface "
        "Water-Quality Modeling, 1997)"};
// Twice the limit of growth_rate and ten times the fastest decay of the source. A rate of 1 /day
// multiplied by 24 is 24 and lies beyond it.
inline constexpr Bound decay_rate{
    .low = 0.0,
    .high = 20.0,
    .unit = " /day",
    .reason =
        "no decay in natural water is so fast; is it per hour rather than per day, or "
        "multiplied by 24?",
    .source =
        "the decay of labile organic matter, nitrification and denitrification in natural "
        "water run at some 0.001 to 2 /day (Chapra, 1997; Bowie and others, Rates, "
        "Constants, and Kinetics Formulations in Surface Water Quality Modeling, U.S. "
        "Environmental Protection Agency, 1985)"};
// Forty times stricter than decay_rate, since a labile rate entered for refractory matter would
// pass the wider range. At 0.5 /day half the matter is gone in 1.4 days; a proper 0.001 multiplied
// by 1000 is 1 and lies beyond.
inline constexpr Bound refractory_rate{
    .low = 0.0,
    .high = 0.5,
    .unit = " /day",
    .reason =
        "refractory organic matter neither decays nor forms so fast; has it been multiplied by "
        "1000, or is it in another unit?",
    .source =
        "refractory organic matter decays in months to years, at some 0.0005 to 0.01 /day, and "
        "labile matter turns refractory as slowly (Bowie and others, 1985; Wetzel, Limnology, "
        "2001)"};
// Lies between refractory_rate and decay_rate, as a bed holds both fresh and old matter. It serves
// for movement as well as decay. A rate of 0.01 /day multiplied by 1000 is 10, five times the
// limit.
inline constexpr Bound bed_rate{
    .low = 0.0,
    .high = 2.0,
    .unit = " /day",
    .reason =
        "the organic matter of a bed neither decays nor moves so fast; has it been multiplied "
        "by 1000, or is it in another unit?",
    .source =
        "the organic matter of lake and river beds decays at some 0.001 to 0.1 /day (Bowie and "
        "others, 1985); a bed is buried or slides down a slope more slowly still"};
// A half-life of one minute gives ln 2 times the 1440 minutes of a day, some 998 /day, which is
// where the limit comes from.
inline constexpr Bound generic_rate{
    .low = 0.0,
    .high = 1000.0,
    .unit = " /day",
    .reason =
        "even a substance that decays in minutes has a smaller rate; is it per hour or "
        "minute rather than per day?",
    .source =
        "the quantity is the modeller's own; a half-life of a minute is a rate of 1000 "
        "/day"};
// Open at both ends, because no size can be called wrong without knowing the unit. The negative
// side must stay open: a loss of -1 a day adds 1 each day, so the constituent counts the days the
// water has spent in the model.
inline constexpr Bound generic_source{
    .low = -none,
    .high = none,
    .unit = " g/m3/day",
    .reason = "",
    .source =
        "the unit of a generic constituent is the modeller's own; -1 gives the age of the "
        "water",
    .words = "any"};
// Five times what the most polluted beds consume. A demand of 0.5 g/m2 a day given in mg is 500
// and lies beyond the limit.
inline constexpr Bound sediment_oxygen_demand{
    .low = 0.0,
    .high = 50.0,
    .unit = " g/m2/day",
    .reason = "no bed consumes so much oxygen; is it in mg/m2 a day, or per hour?",
    .source =
        "beds under sewage outfalls consume up to some 10 g/m2 a day, natural beds 0.05 "
        "to 2 (Bowie and others, 1985)"};

// Settling, per day: negative for what rises.

inline constexpr Bound algal_settling{
    .low = -200.0,
    .high = 50.0,
    .unit = " m/day",
    .reason = "no alga sinks or rises so fast; is it in m/s, or multiplied by 1000?",
    .source =
        "algae sink at some 0.1 to 30 m a day, and colonies of blue-green algae rise at up to "
        "some 100 m a day (Reynolds, The Ecology of Phytoplankton, 2006)"};

// Far wider than algal_settling, to take in heavy pellets, and the same in both directions for
// matter that floats up.
inline constexpr Bound organic_settling{
    .low = -1000.0,
    .high = 1000.0,
    .unit = " m/day",
    .reason =
        "no organic particle or alga sinks or rises so fast; is it in m/s, or in another "
        "unit?",
    .source =
        "organic detritus and marine snow sink at some 1 to 400 m a day, the largest faecal "
        "pellets up to some 1000 (Turner, Progress in Oceanography, 2015); algae at 0.1 to 30, "
        "and colonies of blue-green algae rise at up to some 100 m a day (Reynolds, 2006)"};
inline constexpr Bound solids_settling{
    .low = -1000.0,
    .high = 20000.0,
    .unit = " m/day",
    .reason = "no suspended grain sinks so fast; is it in m/s, or in another unit?",
    .source =
        "clay and silt sink at 0.01 to 100 m a day, and sand of 1 mm, the coarsest that "
        "water carries in suspension, at some 13,000 (Stokes' and Dietrich's laws of "
        "settling; Dietrich, Water Resources Research, 1982)"};

// Amounts.

inline constexpr Bound half_saturation{
    .low = 0.0,
    .high = 100.0,
    .unit = " g/m3",
    .reason = "no uptake of a nutrient or food saturates at so much; is it in ug/l?",
    .source =
        "algae and plants saturate at some 0.001 to 0.1 g/m3 of phosphorus and 0.01 to 1 "
        "of nitrogen, zooplankton at some 0.1 to 10 g/m3 of food (Bowie and others, "
        "1985)"};
// A hundred times stricter than half_saturation, to tell the two units apart: 0.003 g/m3 given in
// ug/l is 3, which the general range would pass and this one does not.
inline constexpr Bound phosphorus_half_saturation{
    .low = 0.0,
    .high = 1.0,
    .unit = " g/m3",
    .reason = "no alga saturates at so much phosphorus; is it in ug/l, which is 1000 times larger?",
    .source =
        "algae saturate at some 0.0005 to 0.1 g/m3 of phosphate phosphorus (Bowie and others, "
        "1985; Reynolds, 2006)"};
// Between the general range and that of phosphorus, as algae need more nitrogen and silica than
// phosphorus. A nitrogen value of 0.014 g/m3 given in ug/l is 14 and lies beyond 5.
inline constexpr Bound nutrient_half_saturation{
    .low = 0.0,
    .high = 5.0,
    .unit = " g/m3",
    .reason =
        "no alga saturates at so much nitrogen or silica; is it in ug/l, which is 1000 times "
        "larger?",
    .source =
        "algae saturate at some 0.001 to 1 g/m3 of nitrogen and 0.01 to 0.8 of silica, and "
        "prefer ammonium below some 0.1 (Bowie and others, 1985; Reynolds, 2006)"};
// Judges one share at a time; that the shares of several elements add up to no more than 1 is not
// something this range can tell. Carbon of 0.45 given in percent is 45 and lies beyond.
inline constexpr Bound mass_ratio{
    .low = 0.0,
    .high = 1.0,
    .unit = " g/g",
    .reason = "a part cannot weigh more than the whole; is it in percent?",
    .source =
        "a share of dry organic matter: some 0.005 phosphorus, 0.08 nitrogen, 0.45 carbon "
        "(Redfield's ratios)"};
// May exceed 1, unlike mass_ratio, because the oxygen is not a part of the matter it reacts with.
// Nitrification takes two O2, 64 g, for 14 g of nitrogen, which gives the 4.57.
inline constexpr Bound oxygen_ratio{
    .low = 0.0,
    .high = 10.0,
    .unit = " g/g",
    .reason = "no process consumes or gives so much oxygen for each gram; is it in another unit?",
    .source =
        "nitrification takes 4.57 g of oxygen for a g of nitrogen, the oxidation of organic "
        "matter some 1.4 g for a g (Chapra, 1997)"};
// Multiplies an oxygen demand: 0.01 at a demand of 2 g/m2 a day releases 0.02 g/m2 a day.
inline constexpr Bound release_fraction{
    .low = 0.0,
    .high = 1.0,
    .reason =
        "it is the release for each g of oxygen that the bed consumes, far below 1; is it "
        "in percent?",
    .source =
        "a bed releases a small part of the matter whose decay takes its oxygen: some 0.001 to "
        "0.3 g for a g of oxygen demand",
    .words = "outside 0 to 1"};
// Must reach above 1, because a factor may raise a rate as well as lower it; 0 takes the term
// away. That is why share, which ends at 1, cannot stand in for it.
inline constexpr Bound factor{
    .low = 0.0,
    .high = 100.0,
    .reason = "a factor on a rate or an amount this large has no meaning; is it in percent?",
    .source = "a factor, 1 where nothing changes"};
// The same limits as mass_ratio, for shares that are not a part of a weight and so have no unit. A
// half is 0.5; given as 50 it lies outside.
inline constexpr Bound share{.low = 0.0,
                             .high = 1.0,
                             .reason = "it is a share; is it in percent?",
                             .source = "a share, 0 to 1",
                             .words = "outside 0 to 1"};

// Temperature dependence.

inline constexpr Bound curve_temperature{
    .low = -5.0,
    .high = 60.0,
    .unit = " deg C",
    .reason = "no life of a lake or river has its rates change there; is it in deg F or kelvin?",
    .source = "water organisms live between the freezing point and some 50 °C"};
// The coefficient is raised to a difference in degrees, so small changes count: over 10 degrees
// 1.047 gives a factor of 1.6, but 2 gives 1024. The range starts at 0, not 1, because 0 is the
// mark for no dependence.
inline constexpr Bound temperature_coefficient{
    .low = 0.0,
    .high = 2.0,
    .reason =
        "a rate that would grow so fast with each degree has no meaning; is it in "
        "percent?",
    .source =
        "theta, 1.0 to 1.1 for natural processes (Bowie and others, 1985); 0 for no "
        "dependence"};

// Mixing and friction.

inline constexpr Bound eddy_coefficient{
    .low = 0.0,
    .high = 100000.0,
    .unit = " m2/s",
    .reason = "no eddy mixes water so fast; is it in another unit?",
    .source =
        "horizontal eddy coefficients reach some 1000 m2/s at the scales of the largest "
        "lakes and estuaries (Okubo, Deep-Sea Research, 1971)"};
// A thousand times stricter than eddy_coefficient, since turbulence mixes far less upwards than
// along the water.
inline constexpr Bound vertical_viscosity{
    .low = 0.0,
    .high = 100.0,
    .unit = " m2/s",
    .reason = "no turbulence mixes water vertically so fast; is it in another unit?",
    .source = "vertical eddy viscosities of rivers and lakes are 0.0001 to 0.1 m2/s"};
// A wide net, alike on both sides of 0, for numbers whose unit and size depend on the formula they
// belong to. It catches gross slips; a coefficient with a known size is better served by a range
// of its own.
inline constexpr Bound coefficient{
    .low = -10000.0,
    .high = 10000.0,
    .reason =
        "a coefficient of this size has no meaning in the formula; is it in another unit "
        "or column?",
    .source = "the coefficients of the published formulas"};
// With an exponent of 1.5, twice the head gives 2.8 times the flow; with 10 it would give 1024
// times. Negative exponents are allowed.
inline constexpr Bound exponent{
    .low = -10.0,
    .high = 10.0,
    .reason = "a flow law with such an exponent has no meaning; is it in another column?",
    .source = "the exponents of weirs, orifices and rating curves are 0.5 to 3"};

// Whole numbers. A count, or the number of a segment, layer or branch, that cannot be is refused
// where it is read, with the reason; the range says what it is held to, and warns of nothing more,
// so that sound input never is.

inline constexpr Bound item_count{.reason = "a count is never negative",
                                  .source = "a number of items of the input",
                                  .words = "from 0"};
// read_counts holds the numbers of waterbodies and branches to the same 1, written there as a
// plain number.
inline constexpr Bound least_one{.reason = "there is at least one",
                                 .source = "a model holds at least one of these",
                                 .words = "from 1"};
// The 3 of the words is smallest_extent in the reader of the dimension cards; the two must agree.
inline constexpr Bound least_extent{
    .reason = "one wet cell needs a boundary cell on either side",
    .source = "a segment or layer of water between two boundary ones",
    .words = "from 3"};
// The upper end is itself a count that the cards give, so it is named rather than written as a
// number.
inline constexpr Bound dated_count{
    .reason = "the lists of dates are held to this length",
    .source = "the number of values in the lists of dates and of frequencies",
    .words = "0 to max_output_dates"};
// A list may be empty, so the range starts at 0, whereas segment_number starts at 1.
inline constexpr Bound listed_segments{.reason = "the grid has no more segments",
                                       .source = "the number of segments listed",
                                       .words = "0 to segment_count"};
// Takes in the boundary segments too; branch_segment is the narrower range that leaves them out.
inline constexpr Bound segment_number{.reason = "the grid has no other segments",
                                      .source = "the segments of the grid are numbered from 1",
                                      .words = "1 to segment_count"};
// On the smallest grid, of three segments, only segment 2 qualifies, as 1 and 3 are boundary ones.
inline constexpr Bound branch_segment{
    .reason = "it lies in a branch",
    .source = "a segment of a branch, which is no boundary segment",
    .words = "a segment of a branch"};
// Widens branch_segment by the values from 0 down, which name no segment but send the flow out of
// the model.
inline constexpr Bound outer_segment{
    .reason = "it lies in a branch, or out of the model",
    .source = "a segment of a branch, or 0 or less for a flow that leaves the model",
    .words = "a segment of a branch, or 0 out of the model"};
// Numbers grow downwards, so the larger of two layer numbers is the deeper layer.
inline constexpr Bound layer_number{
    .reason = "the grid has no other layers",
    .source = "the layers of the grid are numbered from 1 at the top",
    .words = "1 to layer_count"};
inline constexpr Bound branch_number{.reason = "the model has no other branches",
                                     .source = "the branches are numbered from 1",
                                     .words = "1 to branch_count"};
// The sign carries meaning: 12 is segment 12, and -12 the branch whose last segment is 12. The
// code -1 cannot be mistaken for a last segment, since segment 1 is a boundary one.
inline constexpr Bound head_segment{
    .reason = "what meets the end of a branch is one of these",
    .source = "0 or -1 for a boundary of a file, a segment, or minus the last segment of a branch",
    .words = "0, -1, a segment or minus one"};
// The year fixes the date that day 1 stands for; the other times of julian_day count from there.
inline constexpr Bound any_year{.reason = "any year may be modelled",
                                .source = "the calendar year of day 1",
                                .words = "any year"};
// Zero and negative values are accepted and count as 1, so -5 means at each step.
inline constexpr Bound steps_between{.reason = "less than 1 means 1",
                                     .source = "a number of time steps",
                                     .words = "any; less than 1 means 1"};
// The choices differ from field to field, so the range can only point to them.
inline constexpr Bound option_number{.reason = "it chooses among the formulas or ways of the field",
                                     .source = "the choices of the field",
                                     .words = "one of its choices"};

}  // namespace pelmaridon::bounds
