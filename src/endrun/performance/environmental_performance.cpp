/*
 * Gathers, over a run, how much water spent how long in the classes of several quantities, and
 * reports the shares at the end. The constructor ties each selected quantity to its sums in
 * `model.envrprf`, so what is added here lands in the model's own state. `sample` weights a cell
 * by seconds times volume, and a depth by seconds alone; `write_reports` divides by the matching
 * total. Quantities that are not selected have no `Distribution` and are passed over throughout.
 */
#include "endrun/performance/environmental_performance.hpp"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

#include "model/loop_cursors.hpp"
#include "support/output_file.hpp"

namespace pelmaridon {
namespace {

std::optional<Distribution> one_quantity(const ClassSettings& classes, Array<double, 1>& fraction,
                                         double& weight_sum, double& weighted_sum) {
  if (!classes.on) return std::nullopt;
  // Shows the one-dimensional array as a table of a single row, the shape that `Distribution`
  // expects. The result keeps the addresses of the arguments, so they must be members of a lasting
  // object, not temporaries.
  const View<double, 2> only_row(fraction.data(), {1, fraction.extent()});
  return Distribution(classes, {only_row, 1, &weight_sum, &weighted_sum});
}

std::vector<Distribution> selected_quantities(const std::vector<ClassSettings>& selection,
                                              Array<double, 2>& fraction, Array<double, 1>& weight,
                                              Array<double, 1>& weighted_sum) {
  std::vector<Distribution> distributions;
  distributions.reserve(selection.size());
  for (int j = 1; j <= std::ssize(selection); ++j) {
    // The row j is the place in the selection, not the number of the constituent: if 2 and 5 are
    // selected, their sums lie in rows 1 and 2, while `number()` still gives 2 and 5.
    distributions.emplace_back(selection[j - 1],
                               DistributionSums{fraction, j, &weight(j), &weighted_sum(j)});
  }
  return distributions;
}

Record labelled_header(const std::vector<Distribution>& distributions, const auto& variables) {
  Record header;
  for (const Distribution& each : distributions) {
    header.text(" \"").padded(variables(each.number()).label, 8);
    header.text(R"(interval" "Fraction of volume" )");
  }
  return header;
}

// `write_reports` and `report_names` share these names, so that the files checked at the start are
// those written at the end.
constexpr std::string_view temperature_report = "envrprf_t.dat";
constexpr std::string_view velocity_report = "envrprf_v.dat";
constexpr std::string_view depth_report = "envrprf_depth.dat";
constexpr std::string_view constituent_report = "envrprf_c.dat";
constexpr std::string_view derived_report = "envrprf_cd.dat";

void write_report(const Directory& directory, std::string_view name, const Record& report,
                  WideValueListener& wide_values) {
  OutputFile file = OutputFile::create(directory, name);
  // Set before the write, so that the listener is in place when the values are printed.
  file.tell_wide_values_to(wide_values);
  file.write(report);
  file.close();
  file.require_finite();
}

}  // namespace

EnvironmentalPerformance::EnvironmentalPerformance(Model& model, PerformanceSettings settings)
    : settings_(std::move(settings)),
      envrprf_time_sum_(model.envrprf.envrprf_time_sum),
      envrprf_previous_day_(model.envrprf.envrprf_previous_day),
      envrprf_depth_weight_sum_(model.envrprf.envrprf_depth_weight_sum),
      has_sums_(model.options.restart_input_on),
      goes_on_unbroken_(model.restarted_after_a_step() && model.envrprf.envrprf_clock_restored) {
  EnvrprfState& sums = model.envrprf;
  // A restart file of an earlier version holds neither the sums of the depths nor the day of the
  // last sample: its run reports no depths, and counts its first sample from the restart. One
  // written before the first step has nothing to hold, and its run gathers all as a fresh one does.
  if (!sums.envrprf_clock_restored || !model.options.restart_input_on) {
    // Without a day to go on from, time counts from now; otherwise the first interval would begin
    // at a day that belongs to no sample.
    envrprf_previous_day_ = model.time.JDAY;
  }
  // Must come before `depth_` is made below: `one_quantity` looks at this switch and then returns
  // nothing, which also drops the depth file from `report_names`.
  if (model.restarted_after_a_step() && !sums.envrprf_clock_restored) settings_.depth.on = false;
  temperature_ =
      one_quantity(settings_.temperature, sums.envrprf_temperature_fraction,
                   sums.envrprf_temperature_weight_sum, sums.envrprf_temperature_weighted_sum);
  velocity_ = one_quantity(settings_.velocity, sums.envrprf_velocity_fraction,
                           sums.envrprf_velocity_weight_sum, sums.envrprf_velocity_weighted_sum);
  depth_ = one_quantity(settings_.depth, sums.envrprf_depth_fraction, envrprf_depth_weight_sum_,
                        sums.envrprf_depth_weighted_sum);
  constituents_ =
      selected_quantities(settings_.envrprf_constituent_list, sums.envrprf_constituent_fraction,
                          sums.envrprf_constituent_weight, sums.envrprf_constituent_weighted_sum);
  derived_ = selected_quantities(settings_.envrprf_derived_list, sums.envrprf_derived_fraction,
                                 sums.envrprf_derived_weight, sums.envrprf_derived_weighted_sum);
}

// Expects calls in order of time, since the length of an interval is the difference from the day
// of the last call.
void EnvironmentalPerformance::sample(const Model& model) {
  const TimeControl& time = model.time;
  // The day is renewed even when the window then turns the sample away. With a window from day 50
  // and calls on days 49 and 50, the second counts for one day, not for all the time before the
  // window.
  const double days = time.JDAY - std::exchange(envrprf_previous_day_, time.JDAY);
  // In the first step the length of the step itself is taken. Later, going from day 100.25 to
  // 100.5 gives 0.25 * 86400 = 21600 s.
  const double seconds = time.NIT == 1 ? time.DLT : days * seconds_per_day;
  // Set ahead of the window test, so a run that never meets its window still writes its reports;
  // the total weight may then be 0, for which `fraction` gives 0.
  has_sums_ = true;

  Range window = one_to(model.dimensions.segment_count);
  if (settings_.envrprf_window_switch) {
    if (time.JDAY < settings_.envrprf_start_day || time.JDAY > settings_.envrprf_end_day) return;
    window = {settings_.envrprf_first_segment, settings_.envrprf_last_segment};
  }

  double sample_volume = 0;
  for (const LoopCursors at : each_branch(model)) {
    for (const int I : at.segments()) {
      if (!window.contains(I)) continue;
      const Range layers = model.grid.wet_layers(at.KT, I);
      // Once for a segment, from the bottom of its lowest wet layer, whereas the other quantities
      // are added once for a cell.
      if (depth_) depth_->add(model.geometry.layer_bottom_depth(layers.last, I), seconds);
      for (const int K : layers) {
        const double volume = model.geometry.cell_volume(K, I);
        sample_cell(model, K, I, seconds * volume);
        sample_volume += volume;
      }
    }
  }
  // Must cover exactly the cells given to `sample_cell`, as it is the divisor of their fractions.
  // An hour with cells of 100 and 300 m3 adds 3600 * 400 = 1440000.
  envrprf_time_sum_ += seconds * sample_volume;
}

void EnvironmentalPerformance::sample_cell(const Model& model, int K, int I, double weight) {
  if (temperature_) temperature_->add(model.heat.T2(K, I), weight);
  if (velocity_) velocity_->add(model.hydro.U(K, I), weight);
  if (!model.options.constituents_active) return;

  const auto add_scaled = [&](auto& distributions, const auto& values, const auto& variables) {
    for (Distribution& each : distributions) {
      // Scaled to the printed unit, because the class bounds are given in that unit.
      each.add(values(K, I, each.number()) * variables(each.number()).output_scale, weight);
    }
  };
  add_scaled(constituents_, model.constituents.constituent_concentration,
             model.labels.constituents);
  add_scaled(derived_, model.constituents.derived_constituents, model.labels.derived);
}

void EnvironmentalPerformance::write_reports(const Model& model, const Directory& directory,
                                             WideValueListener& wide_values) const {
  if (!has_sums_) return;

  const auto write_one = [&](std::string_view name, const std::optional<Distribution>& quantity,
                             std::string_view header, double total_weight) {
    if (!quantity) return;
    // A single quantity goes in as a span of length one, so both kinds of report share one layout.
    write_report(directory, name,
                 distribution_report(Record().text(header), {&*quantity, 1}, total_weight),
                 wide_values);
  };
  write_one(temperature_report, temperature_, R"( "Temperature interval","Fraction of volume")",
            envrprf_time_sum_);
  write_one(velocity_report, velocity_, R"( "Velocity interval","Fraction of volume")",
            envrprf_time_sum_);
  // Depths were weighted by time without volume, so their divisor is their own sum of weights.
  write_one(depth_report, depth_, R"( "Depth interval","Fraction of time")",
            envrprf_depth_weight_sum_);

  const auto write_selected = [&](std::string_view name, const std::vector<Distribution>& selected,
                                  const auto& variables) {
    if (selected.empty()) return;
    write_report(
        directory, name,
        distribution_report(labelled_header(selected, variables), selected, envrprf_time_sum_),
        wide_values);
  };
  write_selected(constituent_report, constituents_, model.labels.constituents);
  write_selected(derived_report, derived_, model.labels.derived);
}

// The conditions must stay those of `write_reports`. Names are listed even if no sample is ever
// taken, so a listed file may remain unwritten.
std::vector<std::string> EnvironmentalPerformance::report_names() const {
  std::vector<std::string> names;
  const auto add_if = [&names](bool written, std::string_view name) {
    if (written) names.emplace_back(name);
  };
  add_if(temperature_.has_value(), temperature_report);
  add_if(velocity_.has_value(), velocity_report);
  add_if(depth_.has_value(), depth_report);
  add_if(!constituents_.empty(), constituent_report);
  add_if(!derived_.empty(), derived_report);
  return names;
}

}  // namespace pelmaridon
