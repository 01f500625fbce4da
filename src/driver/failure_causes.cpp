#include "driver/failure_causes.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include "model/constants.hpp"
#include "model/loop_cursors.hpp"
#include "model/natural_ranges.hpp"
#include "setup/card_reader.hpp"
#include "setup/control_cards.hpp"
#include "setup/read_model_setup.hpp"
#include "support/record.hpp"
#include "support/text.hpp"

namespace pelmaridon {
namespace {

/// A branch left with less than this share of the water that it held at the start has been
/// drained.
constexpr double drained_share = 0.5;

double branch_volume(const Model& model, const LoopCursors& at) {
  double volume = 0;
  for (const int I : at.segments()) {
    for (const int K : model.grid.wet_layers(at.KT, I)) volume += model.geometry.cell_volume(K, I);
  }
  return volume;
}

Place place_of(const BoundaryInputs& inputs, const double& variable, const std::string& file_name) {
  const TimeSeries* series = inputs.series_feeding(variable);
  return series != nullptr ? series->in_force_place() : Place{.file = file_name};
}

/// A factor on what reaches the water, above its bound in some of the segments.
struct ShareAbove {
  int first_segment = 0;
  double value = 0;
  int more = 0;  ///< other segments above 1
};

template <class Share>
std::optional<ShareAbove> share_above(const Model& model, double high, Share share) {
  std::optional<ShareAbove> found;
  for (const LoopCursors at : each_branch(model)) {
    for (const int I : at.segments()) {
      if (!(share(I) > high)) continue;
      if (found) {
        ++found->more;
      } else {
        found = ShareAbove{I, share(I)};
      }
    }
  }
  return found;
}

std::string share_text(const ShareAbove& found, const natural::Bound& bound) {
  Record line;
  line.text(bound.quantity).text(" of segment ").integer(found.first_segment);
  line.text(" is ").text(three_figures_text(found.value));
  if (found.more > 0) {
    line.text(", and that of ").integer(found.more).text(found.more == 1 ? " more" : " others");
    line.text(" above ").text(three_figures_text(bound.high)).text(" too");
  }
  return line.text("; ").text(bound.reason).str();
}

/// Values above the bounds of the start's checks: a series may reach them only after the records
/// that the start read.
void name_shares(const Model& model, const BoundaryInputs& inputs, std::vector<Cause>& causes) {
  const natural::Bound& shade_bound = natural::shade_factor;
  if (const auto shade =
          share_above(model, shade_bound.high, [&](int I) { return model.heat.SHADE(I); })) {
    causes.push_back({.place = {.file = model.files.shade_file_name},
                      .quantity = std::string(shade_bound.quantity),
                      .text = share_text(*shade, shade_bound)});
  }
  const PerSegment& sheltering = model.wind.wind_sheltering;
  const natural::Bound& wind_bound = natural::wind_sheltering;
  if (const auto wind = share_above(model, wind_bound.high, [&](int I) { return sheltering(I); })) {
    causes.push_back({.place = place_of(inputs, sheltering(wind->first_segment),
                                        model.files.wind_sheltering_file_name),
                      .quantity = std::string(wind_bound.quantity),
                      .text = share_text(*wind, wind_bound)});
  }
}

/// A flow that a file gives a branch now.
struct FileFlow {
  const double* variable = nullptr;  ///< as its series feeds it
  double rate = 0;                   ///< [m3/s]
  std::string file_name;             ///< of its series
  std::string what;                  ///< it is, for example "the precipitation"
};

/// The flows that the files give a branch now, and their sum [m3/s].
struct FileFlows {
  double total = 0;
  std::vector<FileFlow> flows;

  void add(const double& flow, double rate, const std::string& file, std::string_view kind) {
    total += rate;
    if (rate > 0) flows.push_back({&flow, rate, file, std::string(kind)});
  }

  void merge(const FileFlows& other) {
    total += other.total;
    flows.insert(flows.end(), other.flows.begin(), other.flows.end());
  }

  [[nodiscard]] const FileFlow* largest() const {
    const auto found = std::ranges::max_element(flows, {}, &FileFlow::rate);
    return found == flows.end() ? nullptr : &*found;
  }

  /// The largest flows, as few as bring `enough` [m3/s] with the rest left out; all of them when
  /// none do.
  [[nodiscard]] std::vector<FileFlow> largest_bringing(double enough) const {
    std::vector<FileFlow> sorted = flows;
    std::ranges::stable_sort(sorted, std::ranges::greater{}, &FileFlow::rate);
    double sum = 0;
    for (std::size_t n = 0; n < sorted.size(); ++n) {
      sum += sorted[n].rate;
      if (sum > enough) {
        sorted.resize(n + 1);
        break;
      }
    }
    return sorted;
  }
};

struct BranchFlows {
  FileFlows in;
  FileFlows out;
};

BranchFlows file_flows(const Model& model, const LoopCursors& at) {
  const Branch& branch = model.branches(at.JB);
  const BranchBoundaryInputs& inputs = branch.inputs;
  BranchFlows flows;
  if (branch.downstream.flow_boundary) {
    for (const OutletStructure& outlet : branch.outlets.first(branch.structure_count)) {
      flows.out.add(outlet.input_flow, outlet.input_flow, inputs.branch_outflow_file_name,
                    "the outflow");
    }
  }
  for (const Withdrawal& withdrawal : model.withdrawals.first(model.dimensions.withdrawal_count)) {
    if (withdrawal.withdrawal_branch != at.JB) continue;
    flows.out.add(withdrawal.input_flow, withdrawal.input_flow,
                  model.files.withdrawal_flow_file_name, "the withdrawal");
  }
  if (branch.upstream.flow_boundary) {
    flows.in.add(inputs.inflow_specified.flow, inputs.inflow_specified.flow,
                 inputs.inflow_files.flow_file_name, "the inflow");
  }
  for (const Tributary& tributary : model.tributaries.first(model.dimensions.tributary_count)) {
    if (tributary.tributary_branch != at.JB) continue;
    flows.in.add(tributary.QTR, tributary.QTR, tributary.files.flow_file_name, "the tributary");
  }
  if (inputs.distributed_tributary_on) {
    flows.in.add(inputs.QDTR, inputs.QDTR, inputs.distributed_tributary_files.flow_file_name,
                 "the distributed tributary");
  }
  if (model.waterbodies(at.JW).precipitation_on) {
    double area = 0;
    for (const int I : at.segments()) {
      area += model.geometry.surface_layer_width(I) * model.grid.segment_length(I);
    }
    flows.in.add(inputs.PR, inputs.PR * area, inputs.precipitation_files.flow_file_name,
                 "the precipitation");
  }
  return flows;
}

/// What the grid of a branch holds when it is full [m3].
double branch_capacity(const Model& model, const LoopCursors& at) {
  const PerLayer& height = model.waterbodies(at.JW).waterbody_layer_height;
  double capacity = 0;
  for (const int I : model.branches(at.JB).all_segments()) {
    for (const int K : Range{2, model.grid.segment_bottom_layer(I)}) {
      capacity += model.geometry.geometry_width(K, I) * height(K) * model.grid.segment_length(I);
    }
  }
  return capacity;
}

/// Whether water leaves a branch otherwise than by the outlets that the files give: over a head
/// at its end, or into another branch that joins it. A river's reach passes a day's flow that is
/// more than it holds.
bool passes_water_on(const Model& model, int JB) {
  if (model.branches(JB).downstream.head_boundary) return true;
  return std::ranges::any_of(model.branches, [JB](const Branch& other) {
    return other.upstream.head_branch == JB || other.downstream.head_branch == JB;
  });
}

Cause flow_cause(const BoundaryInputs& inputs, const FileFlow& flow, const std::string& text) {
  return {.place = place_of(inputs, *flow.variable, flow.file_name),
          .quantity = flow.what,
          .text = text};
}

std::string flows_text(const LoopCursors& at, const FileFlows& first, std::string_view first_words,
                       const FileFlows& second, std::string_view second_words) {
  Record line;
  line.text(first_words).text(" of branch ").integer(at.JB).text(", ");
  line.text(three_figures_text(first.total)).text(" m3/s less its ").text(second_words);
  line.text(" of ").text(three_figures_text(second.total)).text(" m3/s, ");
  return line.str();
}

/// Flows that empty a branch within a day, or that fill it more than once a day. Of the inflows,
/// those are named that bring so much without the others.
void name_flows_beyond_volume(const Model& model, const BoundaryInputs& inputs,
                              const std::vector<double>& start_volumes,
                              std::vector<Cause>& causes) {
  for (const LoopCursors at : each_branch(model)) {
    const auto [in, out] = file_flows(model, at);
    const double gain = (in.total - out.total) * seconds_per_day;
    const double volume = std::max(branch_volume(model, at), 0.0);
    if (const FileFlow* largest = out.largest(); largest != nullptr && -gain > volume) {
      Record line;
      line.text(flows_text(at, out, "the outflows", in, "inflows"));
      line.text("would take ").text(three_figures_text(-gain)).text(" m3 from it in a day, more ");
      line.text("than the ").text(three_figures_text(volume)).text(" m3 that it holds now (");
      line.text(three_figures_text(start_volumes[at.JB - 1])).text(" m3 at the start); ");
      causes.push_back(flow_cause(inputs, *largest,
                                  line.text("is a flow in another unit, or too large?").str()));
    }
    const double capacity = branch_capacity(model, at);
    if (in.flows.empty() || !(gain > capacity) || passes_water_on(model, at.JB)) continue;
    for (const FileFlow& flow : in.largest_bringing(out.total + capacity / seconds_per_day)) {
      Record line;
      line.text(flows_text(at, in, "the inflows", out, "outflows"));
      line.text("would bring ").text(three_figures_text(gain)).text(" m3 in a day, more than ");
      line.text("the ").text(three_figures_text(capacity)).text(" m3 that it holds when full; ");
      line.text("is ").text(flow.what).text(", ").text(three_figures_text(flow.rate));
      causes.push_back(
          flow_cause(inputs, flow, line.text(" m3/s, in another unit, or too large?").str()));
    }
  }
}

/// The inflows of a waterbody whose surface has stood above its grid: what they have brought since
/// the start, against what its grid holds when full.
void name_inflows_over_grid(const Model& model, const BoundaryInputs& inputs, int JW,
                            std::vector<Cause>& causes) {
  double brought = 0;
  double capacity = 0;
  FileFlows in;
  for (const LoopCursors at : each_branch(model, JW)) {
    const VolumeBalance& v = model.branches(at.JB).volumes;
    brought += v.VOLIN + v.voltrb + v.voldt + v.volpr;
    capacity += branch_capacity(model, at);
    in.merge(file_flows(model, at).in);
  }
  const FileFlow* largest = in.largest();
  if (largest == nullptr || !(brought > capacity)) return;
  // Inflows that fill the grid in a day are named for that already.
  const std::string file = place_of(inputs, *largest->variable, largest->file_name).file;
  if (std::ranges::any_of(causes, [&](const Cause& c) { return c.place.file == file; })) return;
  Record line;
  line.text("the inflows of waterbody ").integer(JW).text(", ");
  line.text(three_figures_text(in.total)).text(" m3/s now, have brought ");
  line.text(three_figures_text(brought)).text(" m3 since the start, ");
  line.text(three_figures_text(brought / capacity)).text(" times the ");
  line.text(three_figures_text(capacity)).text(" m3 that its grid holds when full; is the ");
  line.text("largest, ").text(largest->what).text(", ").text(three_figures_text(largest->rate));
  causes.push_back(
      flow_cause(inputs, *largest, line.text(" m3/s, in another unit, or too large?").str()));
}

/// Branches that the outflows of their waterbody drained, though they took less than a branch
/// holds in a day: a drawdown that lasted, below the bed of a side arm. An outflow already named
/// for its own branch is not named again.
void name_drained_branches(const Model& model, const BoundaryInputs& inputs,
                           const std::vector<double>& start_volumes, std::vector<Cause>& causes) {
  for (const int JW : model.waterbodies.numbers()) {
    BranchFlows flows;
    for (const LoopCursors at : each_branch(model, JW)) {
      const BranchFlows branch = file_flows(model, at);
      flows.in.merge(branch.in);
      flows.out.merge(branch.out);
    }
    const FileFlow* largest = flows.out.largest();
    if (largest == nullptr || !(flows.out.total > flows.in.total)) continue;
    const Place place = place_of(inputs, *largest->variable, largest->file_name);
    if (std::ranges::any_of(causes, [&](const Cause& c) { return c.place.file == place.file; })) {
      continue;
    }
    Record line;
    line.text("the outflows of waterbody ").integer(JW).text(", ");
    line.text(three_figures_text(flows.out.total)).text(" m3/s less its inflows of ");
    line.text(three_figures_text(flows.in.total)).text(" m3/s, have drained");
    bool drained = false;
    for (const LoopCursors at : each_branch(model, JW)) {
      const double start = start_volumes[at.JB - 1];
      const double now = std::max(branch_volume(model, at), 0.0);
      if (!(now < drained_share * start)) continue;
      line.text(drained ? ", and branch " : " branch ").integer(at.JB).text(" from ");
      line.text(three_figures_text(start)).text(" m3 at the start to ");
      line.text(three_figures_text(now)).text(" m3");
      drained = true;
    }
    if (!drained) continue;
    line.text("; is ").text(largest->what);
    causes.push_back({.place = place,
                      .quantity = largest->what,
                      .text = line.text(" too large, in another unit, or on for too long?").str()});
  }
}

/// Water that cools below its freezing point freezes, unless the ice is not computed.
void name_ice_switch(const Model& model, const ImpossibleValue& found, std::vector<Cause>& causes) {
  const Waterbody& waterbody = model.waterbodies(found.JW);
  if (found.fault != WaterFault::below_freezing || waterbody.ice.waterbody_ice_computation) return;
  Record line;
  line.text("the ice computation is off in waterbody ").integer(found.JW);
  line.text(", so that water cooling below its freezing point goes on cooling instead of ");
  causes.push_back({.place = waterbody.ice.ice_switch_place,
                    .quantity = "the ice computation",
                    .text = line.text("freezing; does its water freeze in winter?").str(),
                    .foremost = true});
}

/// Salt water saltier than any brine, where the waterbody's water is salt.
void name_salinity(const Model& model, std::vector<Cause>& causes) {
  const ConstituentState& state = model.constituents;
  if (!state.is_active(ConstituentLayout::dissolved_solids_index)) return;
  for (const int JW : model.waterbodies.numbers()) {
    const Waterbody& waterbody = model.waterbodies(JW);
    if (!waterbody.equation_of_state.salinity_density()) continue;
    double saltiest = 0;
    int where = 0;
    for (const LoopCursors at : each_branch(model, JW)) {
      for (const int I : at.segments()) {
        for (const int K : model.grid.wet_layers(at.KT, I)) {
          const double S =
              state.constituent_concentration(K, I, ConstituentLayout::dissolved_solids_index);
          if (S > saltiest) {
            saltiest = S;
            where = I;
          }
        }
      }
    }
    if (!(saltiest > natural::salinity.high)) continue;
    Record line;
    line.text("waterbody ").integer(JW).text(" is salt water, whose salinity is in practical ");
    line.text("salinity units, about g/kg; it is ").text(three_figures_text(saltiest));
    line.text(" in segment ").integer(where).text(", where no brine holds more than ");
    line.text(number_text(natural::salinity.high)).text("; is the salinity in mg/l?");
    causes.push_back(
        {.place = waterbody.water_type_place, .quantity = "the salinity", .text = line.str()});
  }
}

/// Particles that settle as fast as this fall out of any water body within hours, and are no
/// suspended matter: fine sand of 0.1 mm settles some 700 m a day, and algae, organic matter and
/// silt 0.1 to 10 (Chapra, Surface Water-Quality Modeling, 1997). A velocity in m/s, given where
/// m a day is read, is 86,400 times too large [m/s].
constexpr double fastest_settling = 1000.0 / seconds_per_day;

/// Settling velocities out of scale with what water carries, by a card's field.
bool name_settling(const Model& model, std::vector<Cause>& causes) {
  if (!model.options.constituents_active) return false;
  const std::vector<FieldTable> ranges = control_file_ranges();
  bool beyond = false;
  const auto look_at = [&](std::string_view field, std::string_view what, int number,
                           double velocity) {
    if (!(std::abs(velocity) > fastest_settling)) return;
    beyond = true;
    // Beyond the field's own range, the start has doubted it with its place and value, which say
    // more than this line.
    const FieldRange* const range = find_field_range(ranges, field);
    const double per_day = velocity * seconds_per_day;
    const bool doubted = range != nullptr && !range->checked_later &&
                         !(per_day >= range->bound.low && per_day <= range->bound.high);
    Record line;
    line.text(field).text(" of ").text(what).text(" ").integer(number).text(" is ");
    line.text(three_figures_text(per_day)).text(" m/day, ");
    line.text("faster than any suspended matter settles or rises; is it in m/s, or in another ");
    causes.push_back({.place = {.file = std::string(control_file_name)},
                      .quantity = "the settling velocity",
                      .text = line.text("unit?").str(),
                      .doubted_at_start = doubted});
  };
  const KineticGroups& groups = model.groups;
  for (const int n : one_to(model.dimensions.generic_constituent_count)) {
    look_at("generic_settling_velocity", "generic constituent", n,
            groups.generic(n).generic_settling_velocity);
  }
  for (const int n : one_to(model.dimensions.suspended_solids_group_count)) {
    look_at("solids_settling_velocity", "group", n, groups.solids(n).solids_settling_velocity);
  }
  for (const int n : one_to(model.dimensions.cbod_group_count)) {
    look_at("cbod_settling_velocity", "group", n, groups.cbod(n).cbod_settling_velocity);
  }
  for (const int n : one_to(model.dimensions.algal_group_count)) {
    look_at("algal_settling_velocity", "group", n, groups.algae(n).algal_settling_velocity);
  }
  for (const int JW : model.waterbodies.numbers()) {
    const WaterbodyKineticParameters& k = model.waterbodies(JW).kinetics;
    look_at("pom_settling_velocity", "waterbody", JW, k.pom_settling_velocity);
    look_at("pbsi_settling_velocity", "waterbody", JW, k.pbsi_settling_velocity);
    look_at("fe_settling_velocity", "waterbody", JW, k.fe_settling_velocity);
  }
  return beyond;
}

/// Leaves out the causes whose file the start's checks have already named, with its value.
void leave_out_named_at_start(const Model& model, std::vector<Cause>& causes) {
  const std::vector<InputWarning>& doubts = model.warnings.input.likely_causes();
  std::erase_if(causes, [&](const Cause& cause) {
    return std::ranges::any_of(
        doubts, [&](const InputWarning& doubt) { return doubt.place.file == cause.place.file; });
  });
}

}  // namespace

std::string Cause::line() const {
  const std::string where = place.describe();
  return where.empty() ? text : where + ": " + text;
}

FailureCauses::FailureCauses(const Model& model) : start_volumes_(model.branches.size()) {
  for (const LoopCursors at : each_branch(model)) {
    start_volumes_[at.JB - 1] = branch_volume(model, at);
  }
}

void FailureCauses::note_step(const Model& model) {
  const TimeControl& time = model.time;
  if (time.DLT < time.max_time_step) return;
  const bool limited = time.stable_time_step < time.max_time_step / time.time_step_fraction;
  longest_step_ = LongestStep{.day = time.JDAY,
                              .step = time.DLT,
                              .stable_step = time.stable_time_step,
                              .K = limited ? time.KLOC : 0,
                              .I = limited ? time.ILOC : 0,
                              .period = model.step_schedule.time_step_schedule_cursor};
}

std::vector<Cause> FailureCauses::describe(const Model& model, const BoundaryInputs& inputs,
                                           const Failure& failure) const {
  std::vector<Cause> causes;
  if (failure.impossible) name_ice_switch(model, *failure.impossible, causes);
  name_salinity(model, causes);
  const bool settling_out_of_scale = name_settling(model, causes);
  // A value out of scale is a cause that no shorter step cures.
  const bool out_of_scale = settling_out_of_scale || !causes.empty();
  // The settings above are of the control file, whose other values the start may have doubted;
  // only the values of the series and the shade, which the start told, are left out for that.
  std::vector<Cause> values;
  name_shares(model, inputs, values);
  name_flows_beyond_volume(model, inputs, start_volumes_, values);
  if (failure.impossible && (failure.impossible->fault == WaterFault::surface_above_grid ||
                             failure.impossible->fault == WaterFault::surface_overtopping)) {
    name_inflows_over_grid(model, inputs, failure.impossible->JW, values);
  }
  name_drained_branches(model, inputs, start_volumes_, values);
  leave_out_named_at_start(model, values);
  causes.insert(causes.end(), values.begin(), values.end());
  const bool recent = longest_step_ && model.time.JDAY - longest_step_->day <= 1.0;
  if (failure.unstable && !out_of_scale && recent) {
    const LongestStep& last = *longest_step_;
    Record line;
    line.text("the steps ran at their longest, ");
    line.text(three_figures_text(last.step)).text(" s, as late as day ").fixed(last.day, 0, 3);
    if (last.I > 0) {
      line.text(", when the least stable cell, layer ").integer(last.K).text(" of segment ");
      line.integer(last.I).text(", allowed ").text(three_figures_text(last.stable_step));
      line.text(" s");
    }
    causes.push_back(
        {.place = model.step_schedule.periods(last.period).max_time_step_place,
         .quantity = "the longest step",
         .text = line.text("; an instability that the check of the step does not see may grow "
                           "at such a step: would a shorter one hold?")
                     .str()});
  }
  return causes;
}

std::vector<std::string> cause_lines(const std::vector<Cause>& causes) {
  std::vector<std::string> lines;
  std::vector<std::size_t> counts;
  std::vector<const Cause*> firsts;
  for (const Cause& cause : causes) {
    const auto same = std::ranges::find_if(firsts, [&](const Cause* first) {
      return first->place.file == cause.place.file && first->quantity == cause.quantity &&
             !cause.place.file.empty();
    });
    if (same != firsts.end()) {
      ++counts[static_cast<std::size_t>(same - firsts.begin())];
      continue;
    }
    firsts.push_back(&cause);
    counts.push_back(1);
  }
  for (std::size_t n = 0; n < firsts.size(); ++n) {
    std::string line = firsts[n]->line();
    if (counts[n] > 1) {
      line += " (and " + std::to_string(counts[n] - 1) + " more of " + firsts[n]->quantity +
              " in " + firsts[n]->place.file + ")";
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace pelmaridon
