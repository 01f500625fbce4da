/*
 * Converts one measured wind per waterbody into drag, stress and its decay with depth for each
 * segment of a branch. What depends on the fetch alone is worked out once in the constructor, for
 * both directions along the segment, and `compute` picks one by the sign of the wind's component
 * along it. Sheltering and fetch change the speed before drag, stress and wave period are taken
 * from it.
 */
#include "driver/hydrodynamics/surface_wind.hpp"

#include <cmath>

#include "support/last_result.hpp"

namespace pelmaridon {
namespace {

constexpr double reference_height = 10.0;  ///< [m]
constexpr double lowest_decay_exponent = -30.0;

/// The wind at 10 m over the measured wind, by the logarithmic profile.
double profile_ratio(const Waterbody& waterbody) {
  if (waterbody.wind_off) return 0.0;
  const double z0 = waterbody.wind_roughness_height;
  // With a roughness height of 0.01 m and a measurement at 2 m this is ln(1000) / ln(200), about
  // 1.30. The measurement height must differ from the roughness height, or the divisor is zero.
  return std::log(reference_height / z0) / std::log(waterbody.wind_measurement_height / z0);
}

/// The stress falls off like the orbital motion under deep-water waves of this period [s].
void set_stress_decay(double wave_period, Range layers, ConstColumn bottom_depth, Column decay) {
  // The small term keeps the division finite when there is no wind and the period is zero. A
  // period of 2 s gives a rate of about -2 per metre, so some 13 % of the stress is left at 1 m.
  const double rate = -(8.0 * pi * pi) / (gravity_acceleration * wave_period * wave_period + 1e-20);
  int K = layers.first;
  // Depth grows with K, so once the exponent passes its limit all deeper layers do too and share
  // one constant.
  for (; K <= layers.last && rate * bottom_depth(K) > lowest_decay_exponent; ++K) {
    decay(K) = std::exp(rate * bottom_depth(K));
  }
  for (; K <= layers.last; ++K) decay(K) = std::exp(lowest_decay_exponent);
}

}  // namespace

double surface_drag(double wind_speed_10m) {
  if (wind_speed_10m >= 15.0) return 0.0026;
  if (wind_speed_10m >= 4.0) return 0.0005 * std::sqrt(wind_speed_10m);
  if (wind_speed_10m >= 0.5) return 0.0044 * std::pow(wind_speed_10m, -1.15);
  return 0.01;
}

SurfaceWind::Fetch SurfaceWind::describe_fetch(double length) {
  const double x = 0.8 * std::log(0.5 * length) - 1.0718;
  return {.length = length,
          .wave_period_factor = std::pow(length, 0.233) * 0.0695,
          .overwater_wind_ratio = (5.0 * x + 4.6052) / (3.0 * x + 9.2103)};
}

SurfaceWind::SurfaceWind(const Model& model) : exposures_(model.dimensions.segment_count) {
  const Grid& grid = model.grid;
  for (const int I : exposures_.numbers()) {
    const auto fetch = [&](double length) {
      // A fetch that is not positive is replaced by the segment's own length, since
      // `describe_fetch` takes its logarithm.
      return describe_fetch(length > 0 ? length : grid.segment_length(I));
    };
    exposures_(I) = {fetch(grid.downstream_fetch(I)), fetch(grid.upstream_fetch(I))};
  }
}

void SurfaceWind::compute(Model& model, const LoopCursors& at) const {
  const Waterbody& waterbody = model.waterbodies(at.JW);
  const MeteorologyInputs& weather = waterbody.meteorology;
  const double open_speed = weather.wind_speed * profile_ratio(waterbody);
  SurfaceWindField& wind = model.wind;

  // Neighbouring segments mostly share their orientation and their shelter.
  LastResult direction([](double angle) { return std::pair(std::cos(angle), std::sin(angle)); });
  LastResult drag(surface_drag);
  LastResult wave_growth([](double speed) { return std::pow(std::abs(speed), 0.534); });

  for (const int I : at.segments_and_boundaries()) {
    const auto [along, across] = direction(weather.PHI - model.grid.segment_orientation(I));
    const Fetch& fetch = along < 0 ? exposures_(I).against : exposures_(I).along;
    double speed = open_speed * wind.wind_sheltering(I);
    if (waterbody.fetch_wind_correction_on) speed *= fetch.overwater_wind_ratio;
    wind.segment_fetch(I) = fetch.length;
    wind.wind_speed_10m(I) = speed;
    wind.wind_drag_coefficient(I) = drag(speed);
    // Boundary segments still get their wind speed and drag, but stress and decay belong to faces
    // where momentum is solved.
    if (!at.transport_faces().contains(I)) continue;

    const double stress = speed * speed * wind.wind_drag_coefficient(I) * air_density /
                          reference_water_density * model.heat.ice_free_factor(I);
    wind.longitudinal_wind_stress(I) = along * stress;
    // The part along the segment keeps its sign to drive the flow either way; across it only the
    // strength is kept.
    wind.surface_wind_stress(I) = std::abs(across) * stress;
    set_stress_decay(fetch.wave_period_factor * wave_growth(speed),
                     model.grid.face_layers(at.KT, I), model.geometry.layer_bottom_depth.slice(I),
                     wind.wind_stress_decay.slice(I));
  }
}

}  // namespace pelmaridon
