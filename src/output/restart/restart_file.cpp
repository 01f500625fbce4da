#include "output/restart/restart_file.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "kinetics/flux_integrals.hpp"
#include "model/loop_cursors.hpp"
#include "output/restart/grid_change.hpp"
#include "output/restart/items.hpp"
#include "output/restart/records.hpp"
#include "output/restart/supplement.hpp"
#include "support/error.hpp"
#include "support/file_update.hpp"
#include "support/record.hpp"
#include "support/text.hpp"

namespace pelmaridon {
namespace {

/// Beyond this a Julian day does not fit the calendar's whole days.
constexpr double largest_day = 1.0e9;

/// Refuses restored values that would lead outside the arrays, or that no run could have written.
class RestoredValues {
 public:
  explicit RestoredValues(const Model& model) : model_(model) {}

  void check() const {
    check_clock();
    check_cursors();
    check_layers();
  }

 private:
  void require(bool condition, std::string_view name, double value, std::string_view reason) const {
    if (condition) return;
    const std::string text = Record().item(value).str().substr(1);
    Place{.file = model_.files.restart_file_name, .field = std::string(name), .text = text}.reject(
        reason);
  }
  void require_within(Range range, std::string_view name, int value) const {
    if (range.contains(value)) return;
    require(
        false, name, value,
        "must lie between " + std::to_string(range.first) + " and " + std::to_string(range.last));
  }

  void check_clock() const {
    const TimeControl& time = model_.time;
    require(std::abs(time.JDAY) < largest_day, "JDAY", time.JDAY, "is no Julian day");
    require(std::abs(time.elapsed_seconds / seconds_per_day - time.JDAY) < 1.0e-3,
            "elapsed_seconds", time.elapsed_seconds, "does not agree with the Julian day");
    for (const double step : {time.DLT, time.unlimited_time_step}) {
      require(step > 0 && std::isfinite(step), "DLT", step, "must be above 0");
    }
    constexpr Range counts{0, 2'000'000'000};
    require_within(counts, "NIT", time.NIT);
    require_within(counts, "NV", time.NV);
  }

  void check_cursors() const {
    require_within(model_.step_schedule.periods.numbers(), "time_step_schedule_cursor",
                   model_.step_schedule.time_step_schedule_cursor);
    const auto check_dates = [this](std::initializer_list<const OutputSchedule*> schedules) {
      const Range dates = one_to(std::max(model_.dimensions.max_output_dates, 1));
      for (const OutputSchedule* schedule : schedules) {
        require_within(dates, "the cursor of an output's dates", schedule->cursor);
      }
    };
    const GlobalOutputSchedules& run = model_.outputs;
    check_dates({&run.time_series, &run.withdrawal_output, &run.restart});
    for (const Waterbody& waterbody : model_.waterbodies) {
      const WaterbodyOutputs& own = waterbody.outputs;
      check_dates({&own.snapshot, &own.profile, &own.spreadsheet, &own.vector, &own.contour,
                   &own.kinetic_flux, &own.screen});
      require_within({0, 2'000'000'000}, "profile_count", own.profile_count);
    }
  }

  void check_layers() const {
    const GridShape shape = model_.grid.shape;
    const Range water_layers{2, shape.layers - 1};
    require_within(one_to(shape.layers), "KMIN", model_.time.KMIN);
    require_within(one_to(shape.segments), "IMIN", model_.time.IMIN);
    for (const Waterbody& waterbody : model_.waterbodies) {
      require_within(water_layers, "waterbody_surface_layer", waterbody.waterbody_surface_layer);
      require_within({0, shape.segments}, "IZMIN", waterbody.IZMIN);
    }
    for (const Branch& branch : model_.branches) {
      for (const int I : branch.all_segments_and_boundaries()) {
        require_within(water_layers, "KTI", model_.surface.KTI(I));
        require(std::isfinite(model_.surface.Z(I)), "Z", model_.surface.Z(I), "is not finite");
      }
    }
  }

  const Model& model_;
};

}  // namespace

std::string restart_file_name(double scheduled_day, double frequency) {
  // The name shows the hundredths that the day has begun, so day 10.6667 of a schedule of thirds
  // is 10_66. Days that the schedule reaches by adding its frequency carry the rounding of every
  // sum, and 10 + 5 x 0.02 lies just below 10.1: a shortfall far below the last digit still counts
  // as the part of the day that it misses.
  // Files more often than every hundredth of a day would share names, each replacing the one
  // before; they get as many further digits as keep their days apart, down to the
  // hundred-thousandth of a day, under a second: 1_005 for day 1.005. A frequency of 0, a file in
  // every step, keeps the day of its date, which no further digit tells apart.
  // A day before the start of the calendar year is named by its sign and its distance from day 0,
  // cut in the same way, so that day -0.75 is -0_75 and no two days of a schedule share a name.
  // Day 0 itself, reached from day -1 by tenths, lies a rounding below 0 and has no sign.
  constexpr int finest_digits = 5;
  constexpr double summing_error = 1e-3;  // [of the last digit]
  int digits = 2;
  double parts_per_day = 100.0;
  while (digits < finest_digits && frequency > 0 &&
         frequency * parts_per_day < 1.0 - summing_error) {
    ++digits;
    parts_per_day *= 10.0;
  }
  const auto parts = static_cast<std::int64_t>(
      std::floor(std::abs(scheduled_day) * parts_per_day + summing_error));
  const bool before_day_zero = scheduled_day * parts_per_day < -summing_error;
  const auto whole_day = static_cast<std::int64_t>(parts_per_day);
  Record name;
  name.text(before_day_zero ? "rso-" : "rso").integer(parts / whole_day);
  if (digits > 2) {
    name.text("_").integer(parts % whole_day, 0, digits);
  } else if (frequency < 1.0) {
    name.text("_").integer(parts % whole_day, 2);
  }
  return name.text(".opt").str();
}

void write_restart_file(const Model& model, const LastingRates& rates, const Directory& directory,
                        std::string_view name) {
  replace_file(directory, name, [&](OutputFile& output) {
    BinaryRecordWriter file(output);
    restart::for_each_record(model, [&file](auto list) { restart::write_record(file, list); });
    restart::write_first_segments(model, file);
    restart::write_head_profiles(model, file);
    if (restart::needs_supplement(model)) restart::write_supplement(model, rates, file);
    restart::write_grid_change(model, file);
  });
}

void read_restart_file(Model& model, const Directory& directory) {
  BinaryRecordReader file(directory, model.files.restart_file_name);
  make_room_for_fluxes(model);
  restart::for_each_record(model, [&file](auto list) {
    const std::size_t found = file.begin_record();
    if (const std::size_t expected = restart::record_length(list); found != expected) {
      file.reject("holds " + std::to_string(found) + " bytes where this model needs " +
                  std::to_string(expected) +
                  ", so it was written for another model: one of another grid, or with other "
                  "constituents, groups or structures");
    }
    restart::Items items(restart::Read{file});
    list(items);
  });
  restart::read_grid_change(model, file);
  BinaryRecordReader again(directory, model.files.restart_file_name);
  restart::read_first_segments(model, again);
  BinaryRecordReader heads(directory, model.files.restart_file_name);
  restart::read_head_profiles(model, heads);
  RestoredValues(model).check();
  model.time.kinetics_update_interval = std::max(model.time.kinetics_update_interval, 1);
  // Such a run would take no step, and its outputs, cut back to the day of the file, would lose
  // every row that the run which wrote it went on to. The file of the step that reached the end
  // day lies past it by less than the longest step, and its run has only nothing left to do.
  double longest_step = 0;  // [s]
  for (const TimeStepPeriod& period : model.step_schedule.periods) {
    longest_step = std::max(longest_step, period.max_time_step);
  }
  if ((model.time.JDAY - model.time.end_day) * seconds_per_day >= longest_step) {
    refuse_end_before_restart(model, "from which the run goes on");
  }
  // The elapsed time and the average step count from the start of the first run, before the file.
  if (model.time.start_day - model.time.JDAY >= 0.0005) {
    Record message;
    message.text("The start day ").fixed(model.time.start_day, 0, 3).text(" is after day ");
    message.fixed(model.time.JDAY, 0, 3).text(" of the restart file ");
    message.text(trim_right(model.files.restart_file_name));
    model.warnings.input.add({}, message.str() +
                                     ": the elapsed time and the average time step that the "
                                     "outputs print, which count from it, are below 0 or too "
                                     "small; give the start day of the first run");
  }
}

void refuse_end_before_restart(const Model& model, std::string_view reason) {
  Record message;
  message.text("The end day ").fixed(model.time.end_day, 0, 3).text(" is before day ");
  message.fixed(model.time.JDAY, 0, 3).text(" of the restart file ");
  message.text(trim_right(model.files.restart_file_name)).text(", ").text(reason);
  throw RunError(message.str() + ": give an end day after it; no output has been opened");
}

void tell_of_surface_cells_not_kept(Model& model, const PerSegment& file_widths) {
  const bool records_of_this_version = !model.grid.restored_current_upstream_segment.empty();
  if (!model.restarted_after_a_step() || records_of_this_version ||
      !model.geometry.restored_surface_area.empty()) {
    return;
  }
  // Plants that start anew give the cells other widths anyway, and the run says so.
  if (model.options.macrophytes_active && !model.macrophytes.restored) return;
  std::vector<int> changed;
  for (const LoopCursors at : each_branch(model)) {
    bool other = false;
    for (const int I : at.segments()) {
      other = other || file_widths(I) != model.geometry.surface_layer_width(I);
    }
    if (other && (changed.empty() || changed.back() != at.JW)) changed.push_back(at.JW);
  }
  if (changed.empty()) return;
  Record message;
  message.text(trim_right(model.files.restart_file_name)).text(" gives the surface cells of ");
  message.text(changed.size() == 1 ? "waterbody " : "waterbodies ");
  for (std::size_t n = 0; n < changed.size(); ++n) {
    if (n > 0) message.text(n + 1 == changed.size() ? " and " : ", ");
    message.integer(changed[n]);
  }
  model.warnings.write_at_start(
      message.str() +
      " other widths than their level does, which only a step that added a layer leaves, and "
      "holds no record of the cells that the change left, as files of earlier versions do not: "
      "the run derives the cells from the level, and goes on from others than the run that wrote "
      "the file had, which can grow to percents of the flow where it is unsteady");
}

void read_restart_supplement(Model& model, LastingRates& rates, const Directory& directory) {
  if (!restart::needs_supplement(model)) return;
  BinaryRecordReader file(directory, model.files.restart_file_name);
  restart::read_supplement(model, rates, file);
}

}  // namespace pelmaridon
