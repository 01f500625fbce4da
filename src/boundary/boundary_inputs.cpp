/*
 * Feeds the time series into the model in two stages: records are read ahead only once the day
 * reaches `next_input_day`, while interpolation runs on every advance. Both groups of series are
 * read together, but the pacing ones alone decide when the next read is due. Segment winds, light
 * extinction and the first branch inflows are derived from what the series have written, so they
 * come after the reading.
 */
#include "boundary/boundary_inputs.hpp"

#include <algorithm>
#include <cmath>

#include "boundary/series/series_days.hpp"
#include "boundary/series/shade_file.hpp"

namespace pelmaridon {
namespace {

// Start of the minimum over the pacing series; if there are none it stays, and no further read
// falls due.
constexpr double never = 1.0e10;                 ///< [Julian day]
constexpr double evaporation_wind_height = 2.0;  ///< [m]

/// The measured wind, sheltered and brought down its logarithmic profile.
void update_segment_wind_speeds(Model& model) {
  for (const Waterbody& waterbody : model.waterbodies) {
    const double z0 = waterbody.wind_roughness_height;
    // With a roughness of 0.01 m and a measurement at 10 m this is ln 200 / ln 1000, about 0.77,
    // so 5 m/s becomes 3.8 m/s before sheltering. A measurement at 2 m gives 1. The two heights
    // must differ, or the divisor is 0.
    const double profile =
        std::log(evaporation_wind_height / z0) / std::log(waterbody.wind_measurement_height / z0);
    const double speed = waterbody.wind_off ? 0.0 : waterbody.meteorology.wind_speed * profile;
    const Range segments{model.branches(waterbody.waterbody_first_branch).CUS,
                         model.branches(waterbody.waterbody_last_branch).branch_downstream_segment};
    for (const int I : segments) {
      model.wind.segment_wind_speed(I) = speed * model.wind.wind_sheltering(I);
    }
  }
}

/// An extinction that comes from a file holds in every cell, with or without water quality.
void spread_light_extinction(Model& model) {
  PerCell& EXT = model.heat.EXT;
  for (const Waterbody& waterbody : model.waterbodies) {
    if (!waterbody.light.extinction_input_on) continue;
    const Range segments{model.branches(waterbody.waterbody_first_branch).branch_upstream_segment,
                         model.branches(waterbody.waterbody_last_branch).branch_downstream_segment};
    // Layer 1 is never wet, so it still shows the value that was spread last.
    if (EXT(1, segments.first) == waterbody.light.water_extinction) continue;
    // Fills layer 1 along with the rest, which renews the marker for the next comparison.
    for (const int I : segments) EXT.slice(I).fill(waterbody.light.water_extinction);
  }
}

/// Until the first step mixes in what other branches release, an inflow is that of its files.
void start_branch_inflows(List<Branch>& branches) {
  for (Branch& branch : branches) {
    if (!branch.upstream.flow_boundary) continue;
    const Stream& inflow = branch.inputs.inflow_specified;
    branch.flows.QIN = inflow.flow;
    branch.flows.TIN = inflow.temperature;
    branch.flows.CIN = inflow.concentration;
  }
}

}  // namespace

// The series must be open before the first read, and the last two calls use the values which that
// read put into the model. Nothing is interpolated here; that begins with `advance_to`.
BoundaryInputs::BoundaryInputs(Model& model, const Directory& directory) {
  read_shade_file(model.heat, model.warnings, directory, model.files.shade_file_name);
  series_ = open_series_files(model, directory);
  check_series_days(series_, directory, model.time, model.warnings);
  read_next_boundary_records(model);
  spread_light_extinction(model);
  start_branch_inflows(model.branches);
}

void BoundaryInputs::advance_to(Model& model) {
  // Reading precedes interpolation so that the series hold the records around the new day. If the
  // next input day is 12.5, day 12.4 only interpolates and day 12.5 reads first.
  if (model.time.JDAY >= model.time.next_input_day) read_next_boundary_records(model);
  interpolate_boundary_inputs(model.time.JDAY);
  spread_light_extinction(model);
}

// The pointer leads into `series_`, so it is good only while this object lives and its lists stay
// unchanged.
const TimeSeries* BoundaryInputs::series_feeding(const double& variable) const {
  for (const std::vector<TimeSeries>* group : {&series_.pacing, &series_.waiting}) {
    for (const TimeSeries& series : *group) {
      if (series.feeds(variable)) return &series;
    }
  }
  return nullptr;
}

void BoundaryInputs::read_next_boundary_records(Model& model) {
  TimeControl& time = model.time;
  for (TimeSeries& series : series_.waiting) series.read_ahead(time.JDAY);
  // Reset before the loop, since the old day would otherwise win every minimum and force a read at
  // each step. Pacing series next due on days 12 and 11.25 give 11.25.
  time.next_input_day = never;
  for (TimeSeries& series : series_.pacing) {
    series.read_ahead(time.JDAY);
    time.next_input_day = std::min(time.next_input_day, series.next_day());
  }
  update_segment_wind_speeds(model);
}

void BoundaryInputs::interpolate_boundary_inputs(double JDAY) {
  for (TimeSeries& series : series_.waiting) series.interpolate(JDAY);
  for (TimeSeries& series : series_.pacing) series.interpolate(JDAY);
}

}  // namespace pelmaridon
