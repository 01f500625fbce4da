/*
 * Computes the source of each group of suspended solids from settling, wave erosion of the bed and
 * coagulation. The wind and its fetch give one wave height and period for the segment; the wave
 * length at the depth of each layer then gives the shear on the bed there, and the shear above a
 * critical value lifts solids. Settling is written to a scratch column first, erosion is added to
 * that, and the exchange with the neighbouring groups comes last.
 */
#include <algorithm>
#include <cmath>

#include "kinetics/routines.hpp"

namespace pelmaridon {
namespace {

/// The waves that the wind raises, by the shallow-water equations of the Shore Protection Manual.
struct WindWaves {
  double height = 0;  // significant [m]
  double period = 0;  // [s]
};

WindWaves wind_waves(double wind_speed, double fetch, double depth) {
  constexpr double g = gravity_acceleration;
  // The guard keeps the divisions by the squared wind speed finite in a calm.
  const double wind_squared = wind_speed * wind_speed + denominator_guard;
  const double scaled_depth = g * depth / wind_squared;
  const double scaled_fetch = g * fetch / wind_squared;
  // The two limits depend on depth alone. With a very long fetch the second `tanh` tends to 1 and
  // the limit sets the wave; in deep water the limit itself tends to 1 and the fetch decides.
  const double height_limit = std::tanh(0.53 * std::pow(scaled_depth, 0.75));
  const double period_limit = std::tanh(0.833 * std::pow(scaled_depth, 0.375));
  return {
      .height = 0.283 * wind_squared / g * height_limit *
                std::tanh(0.0125 * std::pow(scaled_fetch, 0.42) / height_limit),
      .period = 2.0 * pi * 1.2 * std::sqrt(wind_squared) / g * period_limit *
                std::tanh(0.077 * std::pow(scaled_fetch, 0.25) / period_limit),
  };
}

WindWaves wind_waves(const WaterColumn& column) {
  const Model& model = column.model;
  const Grid& grid = model.grid;
  const MeteorologyInputs& weather = column.waterbody.meteorology;
  const int I = column.I;
  // Angles are in radians. A wind 60 degrees off the segment's orientation has a cosine of 0.5 and
  // takes the downstream fetch; at 120 degrees it is -0.5 and takes the upstream one.
  const bool downstream = std::cos(weather.PHI - grid.segment_orientation(I)) >= 0;
  const double fetch = std::max({downstream ? grid.downstream_fetch(I) : grid.upstream_fetch(I),
                                 model.geometry.cell_width(column.KT, I), grid.segment_length(I)});
  return wind_waves(weather.wind_speed * model.wind.wind_sheltering(I), fetch,
                    model.geometry.layer_bottom_depth(column.KT, I));
}

/// From the dispersion relation [m]. The iteration slows down as the depth tends to 0.
double wave_length(double period, double depth) {
  constexpr double tolerance = 0.001;  // [m]
  constexpr int most_iterations = 100000;
  const double deep_water = gravity_acceleration * period * period / (2.0 * pi);
  // The deep-water length serves as the first guess. A longer guess gives a shorter result, so the
  // values swing around the solution: a period of 2 s over 1 m of water gives about 4.77, 5.41 and
  // 5.13 m in turn.
  double length = deep_water * std::tanh(2.0 * pi * depth / deep_water);
  for (int n = 0; n < most_iterations; ++n) {
    const double last = length;
    length = deep_water * std::tanh(2.0 * pi * depth / last);
    // Negated so that a difference that is not a number also ends the loop.
    if (!(std::abs(length - last) > tolerance)) break;
  }
  return length;
}

/// On a bed at the given depth [dyn/cm2].
double wave_shear(const WindWaves& waves, double depth) {
  // The hyperbolic sine of a double overflows just above this. The cap keeps the divisor finite,
  // and the velocity is practically 0 there anyway.
  constexpr double largest_sinh_argument = 710.0;
  const double phase = 2.0 * pi * depth / wave_length(waves.period, depth);
  const double orbital_velocity =  // [cm/s]
      pi * waves.height / waves.period * 100.0 / std::sinh(std::min(phase, largest_sinh_argument));
  return 0.003 * orbital_velocity * orbital_velocity;
}

/// Adds what the waves lift from the bed within one step.
void add_resuspension(const WaterColumn& column, double critical_shear, Column source) {
  constexpr double erosion_coefficient = 0.008 / (7.0 * 7.0) * 10000.0;  // [g/m2 per (dyn/cm2)^3]
  const Model& model = column.model;
  const int I = column.I;
  const WindWaves waves = wind_waves(column);
  for (const int K : column.layers()) {
    const double excess =
        wave_shear(waves, model.geometry.layer_bottom_depth(K, I)) - critical_shear;
    if (!(excess > 0)) break;  // the shear only fades with depth
    // The mass lifted per area does not depend on the step; dividing by `DLT` makes it a rate that
    // delivers that mass within one step. An excess of 2 dyn/cm2 lifts about 1.63 * 8 = 13 g/m2.
    const double erosion = erosion_coefficient * excess * excess * excess / model.time.DLT;
    source(K) += erosion * model.grid.segment_length(I) * column.bed_width(K) /
                 model.geometry.cell_volume(K, I);
  }
}

/// What a group passes on to the next [g/m3/s]. Before the first and after the last there is none.
ConstColumn coagulation(WaterColumn& column, int number) {
  const Model& model = column.model;
  // Groups count from 1. Of three groups, 1 and 2 pass solids on, while 0 and 3 give zeros, so the
  // caller needs no special case at either end.
  if (number < 1 || number >= model.groups.solids.size()) return column.zeros();
  const SolidsGroupParameters& group = model.groups.solids(number);
  const double rate = group.solids_coagulation_rate;
  if (rate <= 0) return column.zeros();

  const ConstColumn solids = column.concentration(model.layout.suspended_solids_index(number));
  switch (group.suspended_solids_transfer_order) {
    case 0:
      // A constant rate could take more than the cell holds, so it is capped at what would empty
      // it in one step: 2 g/m3 and a step of 100 s allow at most 0.02 g/m3/s.
      return column.evaluate(lesser(rate, solids / model.time.DLT));
    case 1:
      return column.evaluate(rate * solids);
    case 2:
      return column.evaluate(rate * solids * solids);
    default:
      return column.zeros();
  }
}

}  // namespace

void suspended_solids_kinetics(WaterColumn& column, const Processes& processes) {
  const int KB = column.KB;
  for (const auto& group : processes.solids) {
    const ConstColumn solids = column.concentration(group.constituent);
    const double velocity = group.solids_settling_velocity;

    // A column of its own, because `net_settling` may return the shared zeros, which the writes
    // below must not touch.
    const Column vertical = column.scratch();
    column.store(vertical, column.net_settling(solids, velocity));
    const double above_bottom = KB > column.KT ? solids(KB - 1) : 0.0;
    // The bottom layer is replaced by a balance over the layer's height instead of its plan area
    // per volume. In a column of one layer nothing arrives from above.
    vertical(KB) =
        velocity * (above_bottom - solids(KB)) / column.waterbody.waterbody_layer_height(KB);
    if (group.suspended_solids_resuspension_on) {
      add_resuspension(column, group.solids_critical_shear, vertical);
    }
    // The gain from the group before is the same term that the group before loses, computed again
    // from the same concentrations, so the order of the groups does not matter.
    column.set_source(group.constituent, vertical + (coagulation(column, group.number - 1) -
                                                     coagulation(column, group.number)));
  }
}

}  // namespace pelmaridon
