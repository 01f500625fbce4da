#include "driver/failure_causes.hpp"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "model/constants.hpp"
#include "model/loop_cursors.hpp"
#include "model/natural_ranges.hpp"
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

std::string place_of(const BoundaryInputs& inputs, const double& variable,
                     const std::string& file_name) {
  const TimeSeries* series = inputs.series_feeding(variable);
  return series != nullptr ? series->in_force_place().describe() : file_name;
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
  line.text(": ").text(bound.quantity).text(" of segment ").integer(found.first_segment);
  line.text(" is ").text(three_figures_text(found.value));
  if (found.more > 0) {
    line.text(", and that of ").integer(found.more).text(found.more == 1 ? " more" : " others");
    line.text(" above ").text(three_figures_text(bound.high)).text(" too");
  }
  return line.text("; ").text(bound.reason).str();
}

/// Values above the bounds of the start's checks: a series may reach them only after the records
/// that the start read.
void name_shares(const Model& model, const BoundaryInputs& inputs,
                 std::vector<std::string>& causes) {
  const natural::Bound& shade_bound = natural::shade_factor;
  if (const auto shade =
          share_above(model, shade_bound.high, [&](int I) { return model.heat.SHADE(I); })) {
    causes.push_back(model.files.shade_file_name + share_text(*shade, shade_bound));
  }
  const PerSegment& sheltering = model.wind.wind_sheltering;
  const natural::Bound& wind_bound = natural::wind_sheltering;
  if (const auto wind = share_above(model, wind_bound.high, [&](int I) { return sheltering(I); })) {
    causes.push_back(
        place_of(inputs, sheltering(wind->first_segment), model.files.wind_sheltering_file_name) +
        share_text(*wind, wind_bound));
  }
}

/// The largest of the flows that the files give a branch now, and their sum [m3/s].
struct FileFlows {
  double total = 0;
  double largest = 0;
  const double* variable = nullptr;  ///< of the largest, as its series feeds it
  std::string file_name;             ///< of that one's series
  std::string what;                  ///< it is, for example "the precipitation"

  void add(const double& flow, double rate, const std::string& file, std::string_view kind) {
    total += rate;
    if (!(rate > largest)) return;
    largest = rate;
    variable = &flow;
    file_name = file;
    what = kind;
  }

  void merge(const FileFlows& other) {
    const double sum = total + other.total;
    if (other.variable != nullptr) {
      add(*other.variable, other.largest, other.file_name, other.what);
    }
    total = sum;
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

std::string flow_line(const BoundaryInputs& inputs, const LoopCursors& at, const FileFlows& first,
                      std::string_view first_words, const FileFlows& second,
                      std::string_view second_words) {
  Record line;
  line.text(place_of(inputs, *first.variable, first.file_name)).text(": ").text(first_words);
  line.text(" of branch ").integer(at.JB).text(", ").text(three_figures_text(first.total));
  line.text(" m3/s less its ").text(second_words).text(" of ");
  line.text(three_figures_text(second.total)).text(" m3/s, ");
  return line.str();
}

/// Flows that empty a branch within a day, or that fill it more than once a day.
void name_flows_beyond_volume(const Model& model, const BoundaryInputs& inputs,
                              const std::vector<double>& start_volumes,
                              std::vector<std::string>& causes) {
  for (const LoopCursors at : each_branch(model)) {
    const auto [in, out] = file_flows(model, at);
    const double gain = (in.total - out.total) * seconds_per_day;
    const double volume = std::max(branch_volume(model, at), 0.0);
    if (out.variable != nullptr && -gain > volume) {
      Record line;
      line.text(flow_line(inputs, at, out, "the outflows", in, "inflows"));
      line.text("would take ").text(three_figures_text(-gain)).text(" m3 from it in a day, more ");
      line.text("than the ").text(three_figures_text(volume)).text(" m3 that it holds now (");
      line.text(three_figures_text(start_volumes[at.JB - 1])).text(" m3 at the start); ");
      causes.push_back(line.text("is a flow in another unit, or too large?").str());
    }
    const double capacity = branch_capacity(model, at);
    if (in.variable != nullptr && gain > capacity) {
      Record line;
      line.text(flow_line(inputs, at, in, "the inflows", out, "outflows"));
      line.text("would bring ").text(three_figures_text(gain)).text(" m3 in a day, more than ");
      line.text("the ").text(three_figures_text(capacity)).text(" m3 that it holds when full; ");
      line.text("is the largest, ").text(in.what);
      causes.push_back(line.text(", in another unit, or too large?").str());
    }
  }
}

/// Branches that the outflows of their waterbody drained, though they took less than a branch
/// holds in a day: a drawdown that lasted, below the bed of a side arm. An outflow already named
/// for its own branch is not named again.
void name_drained_branches(const Model& model, const BoundaryInputs& inputs,
                           const std::vector<double>& start_volumes,
                           std::vector<std::string>& causes) {
  for (const int JW : model.waterbodies.numbers()) {
    BranchFlows flows;
    for (const LoopCursors at : each_branch(model, JW)) {
      const BranchFlows branch = file_flows(model, at);
      flows.in.merge(branch.in);
      flows.out.merge(branch.out);
    }
    if (flows.out.variable == nullptr || !(flows.out.total > flows.in.total)) continue;
    const std::string place = place_of(inputs, *flows.out.variable, flows.out.file_name);
    if (std::ranges::any_of(causes, [&](const std::string& c) { return c.starts_with(place); })) {
      continue;
    }
    Record line;
    line.text(place).text(": the outflows of waterbody ").integer(JW).text(", ");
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
    line.text("; is ").text(flows.out.what);
    causes.push_back(line.text(" too large, in another unit, or on for too long?").str());
  }
}

/// The file that a cause names, before its line and its words.
std::string_view file_of(std::string_view cause) {
  return cause.substr(0, std::min(cause.find(", "), cause.find(": ")));
}

/// Leaves out the causes whose file the start's checks have already named, with its value.
void leave_out_named_at_start(const Model& model, std::vector<std::string>& causes) {
  const std::vector<std::string>& doubts = model.warnings.doubtful_inputs;
  std::erase_if(causes, [&](const std::string& cause) {
    return std::ranges::any_of(
        doubts, [&](const std::string& doubt) { return file_of(doubt) == file_of(cause); });
  });
}

}  // namespace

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

std::vector<std::string> FailureCauses::describe(const Model& model, const BoundaryInputs& inputs,
                                                 bool unstable) const {
  std::vector<std::string> causes;
  name_shares(model, inputs, causes);
  name_flows_beyond_volume(model, inputs, start_volumes_, causes);
  name_drained_branches(model, inputs, start_volumes_, causes);
  leave_out_named_at_start(model, causes);
  if (unstable && longest_step_ && model.time.JDAY - longest_step_->day <= 1.0) {
    const LongestStep& last = *longest_step_;
    Record line;
    line.text(model.step_schedule.periods(last.period).max_time_step_place.describe())
        .text(": the steps ran at their longest, ");
    line.text(three_figures_text(last.step)).text(" s, as late as day ").fixed(last.day, 0, 3);
    if (last.I > 0) {
      line.text(", when the least stable cell, layer ").integer(last.K).text(" of segment ");
      line.integer(last.I).text(", allowed ").text(three_figures_text(last.stable_step));
      line.text(" s");
    }
    causes.push_back(
        line.text("; an instability that the check of the step does not see may grow at such a "
                  "step: would a shorter one hold?")
            .str());
  }
  return causes;
}

}  // namespace pelmaridon
