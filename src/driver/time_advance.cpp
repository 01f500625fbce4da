#include "driver/time_advance.hpp"

#include <algorithm>
#include <span>
#include <utility>

#include "driver/step_control.hpp"
#include "model/loop_cursors.hpp"
#include "support/error.hpp"
#include "support/record.hpp"
#include "support/vector_loop.hpp"

namespace pelmaridon {
namespace {

/// What has passed a head in this step reaches the other branch in the next.
void total_head_exchange(BranchEnd& end, double DLT) {
  if (!end.head_boundary) return;
  const auto total = [DLT](const auto& rates, auto& amounts) {
    std::ranges::transform(rates, amounts.begin(), [DLT](double rate) { return rate * DLT; });
  };
  total(end.layer_flow, end.layer_volume);
  total(end.heat_flux, end.layer_energy);
  total(end.mass_flux, end.layer_mass);
}

void keep_geometry(Model& model, const LoopCursors& at, Range layers) {
  CellGeometry& geometry = model.geometry;
  WaterSurface& surface = model.surface;
  for (const int I : at.segments_and_boundaries()) {
    for (const int K : layers) {
      surface.H2(K, I) = surface.H1(K, I);
      surface.BHR2(K, I) = surface.BHR1(K, I);
      geometry.cell_area_2(K, I) = geometry.cell_area_1(K, I);
      geometry.layer_centre_distance_2(K, I) = geometry.layer_centre_distance_1(K, I);
    }
  }
  // The next step starts from the cells' whole thickness, also over a lowered bottom.
  PerCell& face_thickness = geometry.right_face_layer_thickness;
  for (const int I : Range{at.CUS - 1, at.DS - 1}) {
    face_thickness(at.KT, I) =
        model.grid.at_right_face(I, surface.H1(at.KT, I), surface.H1(at.KT, I + 1));
  }
  face_thickness(at.KT, at.DS) = surface.H1(at.KT, at.DS);
}

void keep_temperatures(Model& model, const LoopCursors& at) {
  HeatState& heat = model.heat;
  PerCell& flow_source = model.hydro.cell_flow_source_sink;
  for (const int I : at.segments_and_boundaries()) {
    vector_loop(model.grid.wet_layers(at.KT, I), [&](int K) {
      heat.T2(K, I) = heat.T1(K, I);
      heat.cell_heat_source_sink(K, I) = 0;
      flow_source(K, I) = 0;
    });
  }
}

/// Only the cells that loads reached need clearing.
void clear_loads(ConstituentState& state, Range layers, int I) {
  Range& loaded = state.loaded_layers[static_cast<std::size_t>(I)];
  const Range cleared{std::max(loaded.first, layers.first), std::min(loaded.last, layers.last)};
  if (!cleared.empty()) {
    std::fill_n(state.external_source_sink.cell(cleared.first, I).data(),
                state.external_source_sink.lanes() * cleared.size(), 0.0);
  }
  loaded = {};
}

/// Transport goes on from the solution itself, undershoots included, and so conserves mass. The
/// two fields change places rather than copy one onto the other. The transport wrote the wet
/// layers of the active segments alone; elsewhere the two fields hold the same values, except in
/// the columns outside the active segments, where an inflow fills the start field alone: those
/// change places back, so that each field keeps its own there.
void exchange_start_and_solution(Model& model) {
  ConstituentState& state = model.constituents;
  std::swap(state.start_concentration, state.solved_concentration);
  const std::size_t column =
      state.start_concentration.lanes() * static_cast<std::size_t>(model.dimensions.shape().layers);
  const auto transported = [&model](int I) {
    for (const LoopCursors at : each_branch(model)) {
      if (at.segments().contains(I)) return true;
    }
    return false;
  };
  for (const int I : one_to(model.dimensions.shape().segments)) {
    if (transported(I)) continue;
    double* const start = state.start_concentration.cell(1, I).data();
    std::swap_ranges(start, start + column, state.solved_concentration.cell(1, I).data());
  }
}

void floor_at_zero(Column values, Range layers) {
  for (const int K : layers) values(K) = std::max(values(K), 0.0);
}

void keep_water_quality(Model& model, const LoopCursors& at, bool regridded) {
  const Waterbody& waterbody = model.waterbodies(at.JW);
  SedimentCompartment& sediment = model.sediment;
  for (const int I : at.segments()) {
    const Range layers = model.grid.wet_layers(at.KT, I);
    ConstituentState& state = model.constituents;
    clear_loads(state, layers, I);
    // The transport leaves the kinetics the solution floored at 0, but a change of the grid moves
    // water between cells after it.
    if (regridded) state.floor_into_planes(state.solved_concentration, layers, I);
    for (const int group : waterbody.epiphyton.numbers()) {
      if (!waterbody.epiphyton(group).epiphyton_group_active) continue;
      floor_at_zero(model.epiphyton.EPI.slice(group).slice(I), layers);
    }
    if (!waterbody.sediment.sediment_on) continue;
    for (PerCell* store : {&sediment.SED, &sediment.SEDP, &sediment.SEDN, &sediment.SEDC}) {
      floor_at_zero(store->slice(I), layers);
    }
  }
}

void advance_clock(TimeControl& time) {
  if (!(time.elapsed_seconds + time.DLT > time.elapsed_seconds)) {
    throw NumericalError(Record()
                             .text("A time step of ")
                             .scaled_exponent(time.DLT, 0, 3)
                             .text(" s no longer moves the clock on day ")
                             .fixed(time.JDAY, 0, 3)
                             .str());
  }
  ++time.NIT;
  time.elapsed_seconds += time.DLT;
  time.JDAY = time.elapsed_seconds / seconds_per_day;
  time.ELTMJD = time.JDAY - time.start_day;
  time.end_of_run = time.JDAY >= time.end_day;
  time.DLTAV = (time.elapsed_seconds - seconds_per_day * time.start_day) / time.NIT;
  time.kinetics_update_now = time.NIT % time.kinetics_update_interval == 0;
}

}  // namespace

void advance_time_step(Model& model, bool regridded) {
  TimeControl& time = model.time;
  for (const LoopCursors at : each_branch(model)) {
    Branch& branch = model.branches(at.JB);
    total_head_exchange(branch.upstream, time.DLT);
    total_head_exchange(branch.downstream, time.DLT);
    keep_geometry(model, at, {at.KT, regridded ? model.dimensions.layer_count : at.KT});
    keep_temperatures(model, at);
    if (model.options.constituents_active) keep_water_quality(model, at, regridded);
  }
  if (model.options.constituents_active) exchange_start_and_solution(model);
  if (regridded) {
    // The step's sources may lie in cells that are no longer active.
    model.hydro.cell_flow_source_sink.fill(0.0);
    model.heat.cell_heat_source_sink.fill(0.0);
    model.constituents.external_source_sink.fill(0.0);
    std::ranges::fill(model.constituents.loaded_layers, Range{});
  }
  for (Waterbody& waterbody : model.waterbodies) {
    const Branch& first = model.branches(waterbody.waterbody_first_branch);
    waterbody.ELKT = model.surface.ELWS(first.branch_downstream_segment);
    waterbody.outputs.flux_accumulation_time += time.DLT;
  }
  advance_clock(time);
  advance_calendar(model.calendar, time.JDAY);
  propose_time_step(time, model.step_schedule);
}

void copy_start_to_solution(Model& model) {
  ConstituentState& state = model.constituents;
  if (!model.options.constituents_active) return;
  for (const LoopCursors at : each_branch(model)) {
    for (const int I : at.segments()) {
      const Range layers = model.grid.wet_layers(at.KT, I);
      const std::span<const double> first = state.start_concentration.cell(layers.first, I);
      std::copy_n(first.data(), first.size() * static_cast<std::size_t>(layers.size()),
                  state.solved_concentration.cell(layers.first, I).data());
    }
  }
}

}  // namespace pelmaridon
