#include "driver/possible_water.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "model/loop_cursors.hpp"
#include "model/natural_ranges.hpp"
#include "support/record.hpp"
#include "support/text.hpp"
#include "transport/heat/ice.hpp"

namespace pelmaridon {
namespace {

/// The top layer of every grid, below the layer of air.
constexpr int top_layer = 2;

/// No water in a run moves faster: a tidal bore runs at some 10 m/s, and the water of a burst dam
/// at some tens [m/s]. Beyond it a velocity is as good as infinite, and the test also finds one
/// that is not a number.
constexpr double fastest_water = 1.0e6;

constexpr double never = std::numeric_limits<double>::infinity();

Record failure(const Model& model, std::string_view what, int I, int K) {
  Record message;
  message.text(what).text(" on day ").fixed(model.time.JDAY, 0, 3);
  message.text(" in segment ").integer(I);
  if (K > 0) message.text(", layer ").integer(K);
  return message.text(": ");
}

std::string number_or_not(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Inf" : "-Inf";
  Record text;
  return text.fixed(value, 0, 3).str();
}

[[noreturn]] void report_not_finite(const Model& model, const LoopCursors& at, int I, int K,
                                    std::string_view quantity, double value,
                                    WaterFault fault = WaterFault::not_finite) {
  Record message = failure(model, "A state that is not a finite number", I, K);
  message.text(quantity).text(" is ").text(number_or_not(value));
  throw ImpossibleWater(message.str(),
                        {.fault = fault, .JW = at.JW, .I = I, .K = K, .value = value});
}

[[noreturn]] void report_surface(const Model& model, const LoopCursors& at, int I,
                                 double grid_height) {
  const double top = model.grid.layer_top_elevation(top_layer, I);
  const double ELWS = model.surface.ELWS(I);
  if (!std::isfinite(ELWS))
    report_not_finite(model, at, I, 0, "the water level", ELWS, WaterFault::not_finite_flow);
  Record message = failure(model, "Water surface above the top of the grid", I, top_layer);
  message.text("at ").fixed(ELWS, 0, 3).text(" m, ").fixed(ELWS - top, 0, 3);
  message.text(" m above the top of the layer at ").fixed(top, 0, 3);
  message.text(" m, more than the grid of the waterbody is high, ").fixed(grid_height, 0, 3);
  throw ImpossibleWater(message.text(" m; the grid has no banks so high").str(),
                        {.fault = WaterFault::surface_above_grid,
                         .JW = at.JW,
                         .I = I,
                         .K = top_layer,
                         .value = ELWS});
}

[[noreturn]] void report_overtopping(const Model& model, const LoopCursors& at, int I,
                                     double since) {
  const double top = model.grid.layer_top_elevation(top_layer, I);
  const double ELWS = model.surface.ELWS(I);
  Record message = failure(model,
                           "Water surface above the top of the grid for more than " +
                               number_text(longest_overtopping) + " days",
                           I, top_layer);
  message.text("at ").fixed(ELWS, 0, 3).text(" m, ").fixed(ELWS - top, 0, 3);
  message.text(" m above the top of the layer at ").fixed(top, 0, 3);
  message.text(" m, and above the top of the grid since day ").fixed(since, 0, 3);
  message.text("; a flood passes in days, and the grid has no banks above its top");
  throw ImpossibleWater(message.str(), {.fault = WaterFault::surface_overtopping,
                                        .JW = at.JW,
                                        .I = I,
                                        .K = top_layer,
                                        .value = ELWS});
}

/// The salinity of a cell [g/kg]: salt water's own, or that of the dissolved solids of fresh
/// water, a thousandth of their g/m3; none where dissolved matter is not simulated.
double salinity_of(const Model& model, const Waterbody& waterbody, int K, int I) {
  const DissolvedMatter dissolved = waterbody.equation_of_state.dissolved;
  if (dissolved == DissolvedMatter::ignored ||
      !model.constituents.is_active(ConstituentLayout::dissolved_solids_index)) {
    return 0;
  }
  const double S = std::max(0.0, model.constituents.constituent_concentration(
                                     K, I, ConstituentLayout::dissolved_solids_index));
  return dissolved == DissolvedMatter::salinity ? S : S / 1000.0;
}

/// Whether the detailed ice computation, which lets a column cool further than natural water before
/// its first cover forms, works on the waterbody.
bool supercools_before_ice(const Waterbody& waterbody) {
  return waterbody.ice.waterbody_ice_computation && waterbody.ice.detailed_ice_on;
}

/// Whether the waterbody's density follows a salinity that the run simulates.
bool holds_salt(const Model& model, const Waterbody& waterbody) {
  return waterbody.equation_of_state.salinity_density() &&
         model.constituents.is_active(ConstituentLayout::dissolved_solids_index);
}

[[noreturn]] void report_temperature(const Model& model, const LoopCursors& at, int K, int I,
                                     double coldest) {
  const double T = model.heat.T1(K, I);
  if (!std::isfinite(T)) report_not_finite(model, at, I, K, "the temperature", T);
  if (T > natural::water_temperature.high) {
    Record message = failure(model, "Water above its boiling point", I, K);
    throw ImpossibleWater(
        message.fixed(T, 0, 3).text(" deg C").str(),
        {.fault = WaterFault::above_boiling, .JW = at.JW, .I = I, .K = K, .value = T});
  }
  const double S = salinity_of(model, model.waterbodies(at.JW), K, I);
  Record message = failure(model, "Water below its freezing point", I, K);
  message.fixed(T, 0, 3).text(" deg C, where water of its salinity, ").fixed(S, 0, 3);
  message.text(" g/kg, freezes at ").fixed(natural::freezing_point(S), 0, 3);
  message.text(" deg C and stays liquid no colder than ");
  message.fixed(coldest, 0, 3).text(" deg C");
  throw ImpossibleWater(
      message.str(),
      {.fault = WaterFault::below_freezing, .JW = at.JW, .I = I, .K = K, .value = T});
}

/// Whether a cell's temperature is beyond what water of any salinity is, given how far the ice
/// computation lets its column cool.
bool beyond_any_water(double T, double supercooling) {
  return !(T >= -natural::supercooling_margin - supercooling &&
           T <= natural::water_temperature.high);
}

}  // namespace

PossibleWater::PossibleWater(const Model& model)
    : grid_heights_(model.waterbodies.size()),
      overtopped_since_(model.waterbodies.size(), never),
      overtopped_now_(model.waterbodies.size(), 0) {
  for (const int JW : model.waterbodies.numbers()) {
    int deepest = top_layer;
    for (const LoopCursors at : each_branch(model, JW)) {
      for (const int I : model.branches(at.JB).all_segments()) {
        deepest = std::max(deepest, model.grid.segment_bottom_layer(I));
      }
    }
    const PerLayer& height = model.waterbodies(JW).waterbody_layer_height;
    for (const int K : Range{top_layer, deepest}) grid_heights_[JW - 1] += height(K);
  }
}

void PossibleWater::require(const Model& model) {
  std::ranges::fill(overtopped_now_, 0);
  for (const LoopCursors at : each_branch(model)) {
    require_surface(model, at);
    const Waterbody& waterbody = model.waterbodies(at.JW);
    const bool supercools = supercools_before_ice(waterbody);
    for (const int I : at.segments()) require_column(model, at, I, supercools);
    if (holds_salt(model, waterbody)) {
      for (const int I : at.segments()) require_salinity(model, at, I);
    }
  }
  for (std::size_t n = 0; n < overtopped_now_.size(); ++n) {
    if (overtopped_now_[n] == 0) overtopped_since_[n] = never;
  }
}

void PossibleWater::require_surface(const Model& model, const LoopCursors& at) {
  const PerCell& top = model.grid.layer_top_elevation;
  const double grid_height = grid_heights_[at.JW - 1];
  const std::size_t n = static_cast<std::size_t>(at.JW - 1);
  for (const int I : at.segments()) {
    const double above = model.surface.ELWS(I) - top(top_layer, I);
    if (!(above <= grid_height)) report_surface(model, at, I, grid_height);
    if (above <= 0) continue;
    if (overtopped_now_[n] == 0) {
      overtopped_now_[n] = 1;
      overtopped_since_[n] = std::min(overtopped_since_[n], model.time.JDAY);
    }
    if (model.time.JDAY - overtopped_since_[n] > longest_overtopping) {
      report_overtopping(model, at, I, overtopped_since_[n]);
    }
  }
}

/// A whole column is tested in vector arithmetic first, and searched only when it fails.
void PossibleWater::require_column(const Model& model, const LoopCursors& at, int I,
                                   bool supercools) const {
  const Range wet = model.grid.wet_layers(at.KT, I);
  const PerCell& T1 = model.heat.T1;
  const PerCell& U = model.hydro.U;
  const PerCell& W = model.hydro.W;
  if (!std::isfinite(model.heat.ICETH(I))) {
    report_not_finite(model, at, I, 0, "the ice thickness", model.heat.ICETH(I));
  }
  if (wet.empty()) return;
  // Layers are contiguous down a column. A comparison with a value that is not a number is false,
  // so the test finds those too.
  const double* temperature = &T1(wet.first, I);
  const double* along = &U(wet.first, I);
  const double* down = &W(wet.first, I);
  const int layers = wet.size();
  // How much further than natural water the ice computation lets the column cool: the thinner its
  // surface layer, the more.
  const double supercooling =
      supercools ? supercooling_before_first_ice(model.surface.H2(at.KT, I)) : 0.0;
  const double coldest_fresh = -natural::supercooling_margin - supercooling;
  double unsound = 0;
#pragma omp simd reduction(max : unsound)
  for (int n = 0; n < layers; ++n) {
    // Each test in full, without the branches of && that would keep the loop out of vectors.
    const int sound = static_cast<int>(temperature[n] >= coldest_fresh) &
                      static_cast<int>(temperature[n] <= natural::water_temperature.high) &
                      static_cast<int>(std::abs(along[n]) <= fastest_water) &
                      static_cast<int>(std::abs(down[n]) <= fastest_water);
    unsound = std::max(unsound, sound != 0 ? 0.0 : 1.0);
  }
  if (unsound == 0) return;
  for (const int K : wet) {
    if (!(std::abs(U(K, I)) <= fastest_water)) {
      report_not_finite(model, at, I, K, "the velocity through the right face", U(K, I),
                        WaterFault::not_finite_flow);
    }
    if (!(std::abs(W(K, I)) <= fastest_water)) {
      report_not_finite(model, at, I, K, "the velocity through the bottom", W(K, I),
                        WaterFault::not_finite_flow);
    }
  }
  const Waterbody& waterbody = model.waterbodies(at.JW);
  for (const int K : wet) {
    const double T = T1(K, I);
    if (!beyond_any_water(T, supercooling)) continue;
    const double coldest =
        natural::coldest_liquid_water(salinity_of(model, waterbody, K, I)) - supercooling;
    if (!(T >= coldest && T <= natural::water_temperature.high))
      report_temperature(model, at, K, I, coldest);
  }
}

void PossibleWater::require_salinity(const Model& model, const LoopCursors& at, int I) const {
  for (const int K : model.grid.wet_layers(at.KT, I)) {
    const double S = model.constituents.constituent_concentration(
        K, I, ConstituentLayout::dissolved_solids_index);
    if (!(S > natural::salinity.high)) continue;
    Record message = failure(model, "Salt water saltier than any brine", I, K);
    message.fixed(S, 0, 3).text(" g/kg, more than the ");
    message.text(number_text(natural::salinity.high)).text(" g/kg of the densest brines");
    throw ImpossibleWater(message.str(),
                          {.fault = WaterFault::too_salt, .JW = at.JW, .I = I, .K = K, .value = S});
  }
}

}  // namespace pelmaridon
