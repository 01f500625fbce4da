#include "driver/step_control.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "model/cell_geometry.hpp"
#include "model/loop_cursors.hpp"
#include "support/error.hpp"
#include "support/record.hpp"
#include "support/vector_loop.hpp"

namespace pelmaridon {
namespace {

constexpr double largest_thickness_change = 0.25;  ///< of a surface cell in one step [-]
constexpr double largest_step_growth = 1.1;

/// Warnings that a stretch of hard steps may give in step after step are told once for `topic`.
void warn(Model& model, const std::string& topic, const Record& lines) {
  model.warnings.write_first_then_count(topic, model.time.JDAY, lines.str());
}

std::string at_segment(std::string_view warning, int I) {
  return std::string(warning) + " at segment " + std::to_string(I);
}

Record computational_warning(const TimeControl& time) {
  return Record().text("Computational warning at Julian day = ").fixed(time.JDAY, 0, 3);
}

[[noreturn]] void report_unstable_surface(const Model& model, const LoopCursors& at, int I) {
  Record report;
  report.text("Unstable water surface elevation on day ").fixed(model.time.JDAY, 0, 3).new_line();
  report.text("negative surface layer thickness using minimum timestep at iteration ");
  report.integer(model.time.NIT).new_line();
  report.text("Segment, Surface layer thickness, m, Flow m3/s, U(KT,I) m/s, ELWS, m");
  for (const int near : Range{std::max(at.CUS, I - 3), std::min(at.DS, I + 3)}) {
    report.new_line().tab(4).integer(near, 3).tab(19).fixed(model.surface.H1(at.KT, near), 10, 2);
    report.tab(37).fixed(model.flow_check.QC(near), 10, 2);
    report.tab(48).fixed(model.hydro.U(at.KT, near), 10, 2);
    report.tab(60).fixed(model.surface.ELWS(near), 10, 2);
  }
  throw NumericalError(report.str());
}

void report_negative_thickness(Model& model, const LoopCursors& at, int I) {
  const TimeControl& time = model.time;
  Record warning = computational_warning(time).text(" at segment ").integer(I).new_line();
  warning.text("timestep = ").fixed(time.DLT, 0, 3);
  warning.text(" water surface deviation [Z] = ").fixed(model.surface.Z(I), 0, 3);
  warning.text(" m  layer thickness = ").fixed(model.surface.H1(at.KT, I), 0, 3).text(" m");
  warn(model, at_segment("Negative surface layer thickness", I), warning);
  if (time.DLT <= time.DLTMIN) report_unstable_surface(model, at, I);

  Record notice;
  notice.text("Negative surface layer thickness in segment ").integer(I).new_line();
  notice.text("  time step reduced to ").fixed(time.DLTMIN, 0, 3);
  notice.text(" s on day ").fixed(time.JDAY, 0, 3).text(" at iteration ").integer(time.NIT);
  warn(model, at_segment("Time step reduced to DLTMIN for a negative surface layer", I), notice);
}

/// Whether some surface cell has a negative depth, or one that is no number.
bool surface_has_failed(Model& model) {
  for (const LoopCursors at : each_branch(model)) {
    for (const int I : at.segments()) {
      const double depth = model.surface.H1(at.KT, I) - lowered_bottom_height(model, I);
      if (depth >= 0 && std::isfinite(depth)) continue;
      report_negative_thickness(model, at, I);
      return true;
    }
  }
  return false;
}

/// The step to try instead, if a surface cell of the branch has changed too much in this one.
std::optional<double> step_for_surface_change(Model& model, const LoopCursors& at) {
  if (!model.waterbodies(at.JW).surface_thickness_check_on) return std::nullopt;
  const TimeControl& time = model.time;
  for (const int I : at.segments()) {
    const double H1 = model.surface.H1(at.KT, I);
    const double H2 = model.surface.H2(at.KT, I);
    if (std::abs(H1 - H2) / H2 <= largest_thickness_change) continue;

    Record warning;
    warning.text("Computational warning |h1-h2|/h2>0.25 on Julian day = ").fixed(time.JDAY, 0, 3);
    warning.text(" at segment ").integer(I).text(" timestep DLT= ").fixed(time.DLT, 0, 3);
    warning.new_line().text("   Water surface deviation [Z,m] = ").fixed(model.surface.Z(I), 0, 3);
    warning.text(" H1 layer thickness(m) = ").fixed(H1, 0, 3);
    warning.text(" H2 layer thickenss(m)=").fixed(H2, 0, 3);
    warning.text(" Iteration[NIT]=").integer(time.NIT, 10).text(" DLT reduced");
    warn(model, at_segment("Computational warning |h1-h2|/h2>0.25", I), warning);
    return H1 > 0 ? 0.5 * time.DLT : time.DLTMIN;
  }
  return std::nullopt;
}

/// The rate [1/s] at which horizontal diffusion and internal waves cross segment I.
double column_exchange_rate(const Model& model, const LoopCursors& at, int I) {
  const Waterbody& waterbody = model.waterbodies(at.JW);
  const Grid& grid = model.grid;
  const double length = grid.segment_length(I);
  double rate = 1e-20;
  if (waterbody.timestep_diffusion_limit_on) {
    const double diffusivity =
        std::max(waterbody.horizontal_eddy_viscosity, waterbody.horizontal_eddy_diffusivity);
    rate += 2.0 * diffusivity / (length * length);
  }
  if (waterbody.timestep_internal_wave_limit_on) {
    const PerCell& RHO = model.hydro.RHO;
    const int bottom = grid.segment_bottom_layer(I);
    const double contrast = std::abs(RHO(bottom, I) - RHO(at.KT, I));
    const double depth = model.geometry.layer_bottom_depth(bottom, I);
    const double internal_wave_celerity =
        std::sqrt(contrast / reference_water_density * gravity_acceleration * depth * 0.5);
    rate += internal_wave_celerity / length;
  }
  return rate;
}

/// The rate [1/s] at which each cell of segment I is renewed; its inverse is the stable step.
void compute_renewal_rates(const Model& model, const LoopCursors& at, int I, Column rate) {
  const Waterbody& waterbody = model.waterbodies(at.JW);
  const CellGeometry& geometry = model.geometry;
  const PerCell& U = model.hydro.U;
  const PerCell& W = model.hydro.W;
  const PerCell& BHR1 = model.surface.BHR1;
  const PerCell& width = geometry.layer_bottom_width;
  const double length = model.grid.segment_length(I);
  const double filling = length / model.time.DLT;
  const double column_rate = column_exchange_rate(model, at, I);
  const int bottom = model.grid.segment_bottom_layer(I);

  vector_loop<layer_vector>({at.KT, bottom}, [&](int K) {
    const double along = std::abs(U(K, I)) * BHR1(K, I) + std::abs(U(K, I - 1)) * BHR1(K, I - 1);
    const double vertical =
        std::abs(W(K, I)) * width(K, I) + std::abs(W(K - 1, I)) * width(K - 1, I);
    const double stored = std::abs(geometry.cell_area_2(K, I) - geometry.cell_area_1(K, I));
    const double cell_stability_flow = 0.5 * (along + vertical * length + stored * filling +
                                              std::abs(model.hydro.cell_flow_source_sink(K, I)));
    rate(K) = cell_stability_flow / (geometry.cell_area_1(K, I) * length) + column_rate;
  });
  if (!waterbody.timestep_diffusion_limit_on ||
      waterbody.turbulence.implicit_vertical_viscosity_on) {
    return;
  }
  for (const int K : Range{at.KT, bottom}) {
    const double thickness = model.surface.H1(K, I);
    const double vertical_diffusion_step_term =
        2.0 * model.turbulence.vertical_eddy_viscosity(K, I) / (thickness * thickness);
    rate(K) += vertical_diffusion_step_term;
  }
}

/// The explicit friction of a face, f P U|U|, takes its velocity at the rate f P |U| / BHR1; at a
/// step longer than that rate's inverse it overshoots rest and turns the flow, which then grows
/// from step to step. Where a cell is renewed faster than that, its rate stays as it was, to the
/// last bit: the friction limits only the steps of cells that are narrow or thin for their flow,
/// such as a bed cell far narrower than the layer above it.
void hold_to_friction(const Model& model, const LoopCursors& at, int I, Column rate) {
  const PerCell& damping = model.hydro.friction_damping;
  const PerCell& BHR1 = model.surface.BHR1;
  // Taking the larger twice, as overlapping vectors may, changes nothing.
  vector_loop<layer_vector>(model.grid.face_layers(at.KT, I), [&](int K) {
    rate(K) = std::max(rate(K), damping(K, I) / BHR1(K, I));
  });
}

/// The fastest of `rate` over `layers`, or `fastest` if none is faster; a rate that is no number
/// is never faster.
double fastest_of(ConstColumn rate, Range layers, double fastest) {
#pragma omp simd reduction(max : fastest)
  for (int K = layers.first; K <= layers.last; ++K) fastest = rate(K) > fastest ? rate(K) : fastest;
  return fastest;
}

/// Lowers `stable_time_step` to that of the branch's least stable cell.
void find_stable_step(Model& model, const LoopCursors& at, Column rate) {
  TimeControl& time = model.time;
  double fastest = 0;
  for (const int I : at.segments()) {
    compute_renewal_rates(model, at, I, rate);
    hold_to_friction(model, at, I, rate);
    // Most columns hold no cell faster than one before them, and the search leaves those alone.
    const Range layers = model.grid.wet_layers(at.KT, I);
    if (!(fastest_of(rate, layers, fastest) > fastest)) continue;
    for (const int K : layers) {
      if (!(rate(K) > fastest)) continue;
      fastest = rate(K);
      const double step = 1.0 / fastest;
      if (step >= time.stable_time_step) continue;
      time.stable_time_step = step;
      time.KLOC = K;
      time.ILOC = I;
      if (time.MINDLT > step * time.time_step_fraction) {
        time.KMIN = K;
        time.IMIN = I;
      }
    }
  }
}

void assess_attempt(Model& model, Column scratch) {
  if (surface_has_failed(model)) {
    model.time.stable_time_step = model.time.DLTMIN;
    return;
  }
  for (const LoopCursors at : each_branch(model)) {
    if (const std::optional<double> step = step_for_surface_change(model, at)) {
      model.time.stable_time_step = *step;
      return;
    }
    find_stable_step(model, at, scratch);
  }
}

void shorten_step(Model& model) {
  TimeControl& time = model.time;
  time.DLT = time.stable_time_step * time.time_step_fraction;
  if (time.DLT <= time.DLTMIN) {
    Record warning = computational_warning(time).new_line();
    warning.text(" timestep = ").fixed(time.DLT, 0, 3).text(" sec: DLT<DLTMIN set DLT=DLTMIN");
    warn(model, "Computational warning DLT<DLTMIN set DLT=DLTMIN", warning);
    time.DLT = time.DLTMIN;
  }
  ++time.NV;
  time.unlimited_time_step = time.DLT;
  time.stable_time_step = time.max_time_step / time.time_step_fraction;
}

/// Moves on by at most one period a step, and sets the limits for the present day.
void follow_schedule(TimeControl& time, TimeStepSchedule& schedule) {
  int& cursor = schedule.time_step_schedule_cursor;
  const int last = schedule.periods.size();
  if (cursor < last && time.JDAY >= schedule.periods(cursor + 1).day) ++cursor;

  const TimeStepPeriod& period = schedule.periods(cursor);
  time.max_time_step = period.max_time_step;
  time.time_step_fraction = period.time_step_fraction;
  if (!schedule.interpolate_time_step_on || cursor == last) return;

  const TimeStepPeriod& next = schedule.periods(cursor + 1);
  if (next.day <= period.day) return;
  const auto interpolate = [&](double from, double to) {
    const double value = from + (to - from) / (next.day - period.day) * (time.JDAY - period.day);
    return value > 0 ? value : from;  // outside the period the line can fall below 0
  };
  time.max_time_step = interpolate(period.max_time_step, next.max_time_step);
  time.time_step_fraction =
      std::min(interpolate(period.time_step_fraction, next.time_step_fraction), 1.0);
}

}  // namespace

void limit_step_to_next_input(TimeControl& time) {
  const double seconds_to_next_input = (time.next_input_day - time.JDAY) * seconds_per_day;
  time.step_start_dlt = time.DLT = std::min(time.DLT, seconds_to_next_input + 1.0);
  if (seconds_to_next_input + 0.999 >= time.DLT) {
    time.unlimited_time_step = time.DLT;
  } else {
    time.KLOC = time.ILOC = 1;
  }
}

StepOutcome StepControl::check_time_step(Model& model) {
  TimeControl& time = model.time;
  assess_attempt(model, renewal_rate_);
  if (time.DLT > time.stable_time_step && time.DLT > time.DLTMIN) {
    shorten_step(model);
    rollback_.restore_step_state(model);
    return StepOutcome::repeated;
  }
  model.hydro.time_step_limit_count(time.KMIN, time.IMIN) += 1.0;
  return StepOutcome::accepted;
}

void StepControl::begin_step(Model& model) {
  limit_step_to_next_input(model.time);
  rollback_.save(model);
}

void propose_time_step(TimeControl& time, TimeStepSchedule& schedule) {
  const double stable = std::max(time.DLTMIN, time.stable_time_step * time.time_step_fraction);
  const double proposal = std::min(stable, largest_step_growth * time.unlimited_time_step);
  if (time.MINDLT > proposal) {
    time.MINDLT = time.unlimited_time_step;
    time.JDMIN = time.JDAY;
  }
  follow_schedule(time, schedule);
  time.DLT = std::min(time.max_time_step, proposal);
  time.stable_time_step = time.max_time_step / time.time_step_fraction;
}

}  // namespace pelmaridon
