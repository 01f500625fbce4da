#include "output/output_files.hpp"

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "output/auxiliary_output.hpp"
#include "output/balances.hpp"
#include "output/contour_block_output.hpp"
#include "output/contour_zone_output.hpp"
#include "output/day_field.hpp"
#include "output/flow_balance_output.hpp"
#include "output/kinetic_flux_output.hpp"
#include "output/outflow/release_files.hpp"
#include "output/outflow/segment_outflow_output.hpp"
#include "output/profile_output.hpp"
#include "output/restart/restart_file.hpp"
#include "output/snapshot/snapshot_output.hpp"
#include "output/spreadsheet_output.hpp"
#include "output/time_series_output.hpp"
#include "output/vector_output.hpp"
#include "output/water_level_output.hpp"

namespace pelmaridon {
namespace {

/// Half the last digit of a day as the outputs print it.
constexpr double printed_day_rounding = 0.0005;  // [day]

/// As the time series and "wl.opt" show it.
constexpr DayField time_series_day{.width = 10, .decimals = 3};

/// Whether an output is due, in which case its schedule moves on.
bool take_due(OutputSchedule& schedule, double JDAY) {
  if (!schedule.due(JDAY)) return false;
  schedule.advance(JDAY);
  return true;
}

/// The auxiliary files keep to their first date and frequency.
bool take_auxiliary_due(OutputSchedule& schedule, double JDAY) {
  if (!schedule.on || JDAY < schedule.next_output_day) return false;
  schedule.next_output_day += schedule.frequency();
  return true;
}

/// The fluxes themselves stay: they hold until the next update of the kinetics.
void begin_flux_interval(Model& model, int JW) {
  WaterbodyOutputs& outputs = model.waterbodies(JW).outputs;
  outputs.flux_accumulation_time = 0;
  for (const int flux : outputs.kinetic_flux_output_list) {
    PerCell& integral = model.fluxes.kinetic_flux_integrals(flux);
    if (integral.empty()) continue;
    for (const int JB : model.waterbodies(JW).branches()) {
      for (const int I : model.branches(JB).all_segments_and_boundaries())
        integral.slice(I).fill(0.0);
    }
  }
}

/// The outputs of one waterbody; each exists while it is on.
struct WaterbodyWriters {
  int JW;
  std::optional<SnapshotOutput> snapshot;
  std::optional<ProfileOutput> profile;
  std::optional<SpreadsheetOutput> spreadsheet;
  std::optional<VectorOutput> vector;
  std::optional<ContourBlockOutput> contour_blocks;
  std::optional<ContourZoneOutput> contour_zones;
  std::optional<KineticFluxOutput> kinetic_flux;

  WaterbodyWriters(const Model& model, int waterbody, FileSet& files) : JW(waterbody) {
    const WaterbodyOutputs& wanted = model.waterbodies(JW).outputs;
    const bool zones = wanted.contour_point_layout_on;
    if (wanted.snapshot.on) snapshot.emplace(model, JW, files);
    if (wanted.profile.on) profile.emplace(model, JW, files);
    if (wanted.spreadsheet.on) spreadsheet.emplace(model, JW, files);
    if (wanted.vector.on) vector.emplace(model, JW, files);
    if (wanted.contour.on && !zones) contour_blocks.emplace(model, JW, files);
    if (wanted.contour.on && zones) contour_zones.emplace(model, JW, files);
    if (wanted.kinetic_flux.on) kinetic_flux.emplace(model, JW, files);
  }

  void write_due(Model& model, double JDAY, PageCounter& flux_pages) {
    WaterbodyOutputs& schedules = model.waterbodies(JW).outputs;
    if (snapshot && take_due(schedules.snapshot, JDAY)) {
      update_balance_totals(model);
      snapshot->write(model);
    }
    if (profile && take_due(schedules.profile, JDAY)) {
      ++schedules.profile_count;
      profile->write(model);
    }
    if (spreadsheet && take_due(schedules.spreadsheet, JDAY)) spreadsheet->write(model);
    if (vector && take_due(schedules.vector, JDAY)) vector->write(model);
    if (contour_blocks && take_due(schedules.contour, JDAY)) contour_blocks->write(model);
    if (contour_zones && take_due(schedules.contour, JDAY)) contour_zones->write(model);
    if (kinetic_flux && take_due(schedules.kinetic_flux, JDAY)) {
      kinetic_flux->write(model, flux_pages);
      begin_flux_interval(model, JW);
    }
  }
};

/// One writer for each entry of a list, which it knows by its number.
template <class Writer>
std::vector<Writer> numbered_writers(const Model& model, const std::vector<int>& list,
                                     FileSet& files) {
  std::vector<Writer> writers;
  for (int number = 1; number <= std::ssize(list); ++number) {
    writers.emplace_back(model, number, files);
  }
  return writers;
}

}  // namespace

struct OutputFiles::Writers {
  FileSet files;
  FlowBalanceOutput flow_balance;
  std::vector<WaterbodyWriters> waterbodies;
  std::optional<WaterLevelOutput> water_levels;
  std::vector<TimeSeriesOutput> time_series;
  std::vector<AuxiliaryOutput> auxiliary;
  std::map<int, SegmentOutflowOutput> outflows;  ///< by segment, however often it is listed
  /// The clock of the restart file, until the first step of a run that goes on from one.
  std::optional<TimeControl> restart;

  Writers(const Model& model, FileSet planned)
      : files(std::move(planned)),
        flow_balance(model, files),
        restart(model.options.restart_input_on ? std::optional(model.time) : std::nullopt) {
    const GlobalOutputSchedules& wanted = model.outputs;
    for (const int JW : model.waterbodies.numbers()) waterbodies.emplace_back(model, JW, files);
    if (wanted.time_series.on) {
      water_levels.emplace(model, files);
      time_series = numbered_writers<TimeSeriesOutput>(model, wanted.time_series_segments, files);
    }
    if (wanted.aux_output.on) {
      auxiliary = numbered_writers<AuxiliaryOutput>(model, wanted.aux_output_segments, files);
    }
    if (wanted.withdrawal_output.on) {
      for (const int segment : wanted.withdrawal_output_segments) {
        outflows.try_emplace(segment, model, segment, files);
      }
    }
  }

  void write_outflows(Model& model) const {
    const std::vector<int>& listed = model.outputs.withdrawal_output_segments;
    std::vector<double>& temperatures = model.outputs.withdrawal_output_temperatures;
    temperatures.resize(listed.size());
    for (const auto& [segment, output] : outflows) {
      const SegmentRelease release = mix_segment_release(model, segment);
      output.write(model, release);
      for (std::size_t n = 0; n < listed.size(); ++n) {
        if (listed[n] == segment) temperatures[n] = release.mixed.temperature;
      }
    }
    if (!outflows.empty()) note_withdrawal_rows(model.outputs, model.time.JDAY);
  }
};

OutputFiles::OutputFiles(const Model& model, const Directory& directory, FileSet planned)
    : writers_(std::make_unique<Writers>(model, std::move(planned))) {
  // Going on from a restart file on or past the end day, as from that of the step that reached
  // it, takes no step: the rows after the file's day are all that the outputs will ever hold of
  // those days. The file of that step lies past the end day by less than the step, whose rows
  // are the last; an end day before the file's day as printed, where the outputs go on after it,
  // is one that the run has gone past.
  if (model.restarted_after_a_step() && model.time.end_of_run) {
    FileSet& files = writers_->files;
    if (model.time.JDAY - model.time.end_day >= printed_day_rounding &&
        files.would_cut_a_line(directory)) {
      refuse_end_before_restart(model,
                                "and the outputs hold rows after that day, which would be lost");
    }
    files.keep_every_line();
  }
  notices_ = writers_->files.open(directory, model.options.restart_input_on);
}

OutputFiles::~OutputFiles() = default;

void OutputFiles::write_flow_balance(Model& model) { writers_->flow_balance.write_due_rows(model); }

void OutputFiles::write_periodic_outputs(Model& model) {
  Writers& writers = *writers_;
  const double JDAY = schedule_day(model.time.JDAY, model.time.end_day);
  if (take_auxiliary_due(model.outputs.aux_output, JDAY)) {
    for (const AuxiliaryOutput& segment : writers.auxiliary) segment.write(model);
  }
  // A run that goes on shows its first step in the time series, whatever their schedule says,
  // unless that step ends within the restart day as printed, whose rows the files have. The
  // schedule does not count that row: it goes on from the day that it had saved, so that every
  // later row falls on a day of the unbroken run.
  const std::optional<TimeControl> restart = std::exchange(writers.restart, std::nullopt);
  const bool extra_row = restart && time_series_day.shows_later_day(*restart, model.time.JDAY);
  if (writers.water_levels && (take_due(model.outputs.time_series, JDAY) || extra_row)) {
    writers.water_levels->write(model);
    for (const TimeSeriesOutput& point : writers.time_series) point.write(model);
  }
  PageCounter flux_pages{.title_due = model.outputs.kinetic_flux_title_due};
  for (WaterbodyWriters& each : writers.waterbodies) each.write_due(model, JDAY, flux_pages);
  model.outputs.kinetic_flux_title_due = flux_pages.title_due;
  if (take_due(model.outputs.withdrawal_output, JDAY)) writers.write_outflows(model);
}

void OutputFiles::append_to_snapshot(int JW, const Record& lines) {
  const std::optional<SnapshotOutput>& snapshot = writers_->waterbodies[JW - 1].snapshot;
  if (snapshot) snapshot->append(lines);
}

void OutputFiles::flush() { writers_->files.flush(); }

void OutputFiles::require_finite() const { writers_->files.require_finite(); }

void OutputFiles::close() { writers_->files.close(); }

}  // namespace pelmaridon
