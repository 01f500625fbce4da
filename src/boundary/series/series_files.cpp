#include "boundary/series/series_files.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/constants.hpp"
#include "model/loop_cursors.hpp"
#include "model/natural_ranges.hpp"
#include "setup/field_bounds.hpp"
#include "support/text.hpp"

namespace pelmaridon {
namespace {

/// The share of the measured short-wave radiation that the surface does not reflect.
constexpr double unreflected_radiation = 0.94;

/// The extinction of a light extinction file, which holds all of it: that of the water and of all
/// that the water carries, solids and algae adding nothing.
constexpr natural::Bound total_extinction{
    .low = 0.0,
    .high = 200.0,
    .unit = " /m",
    .reason = "no water, however turbid, absorbs so much light; is it in another unit?",
    .source =
        "the extinction is some 1.7 over the Secchi depth (Poole and Atkins, 1929): 35 /m where "
        "the disk vanishes at 5 cm, as in the most turbid rivers and reservoirs, and 170 /m at 1 "
        "cm"};

Course course_of(bool interpolate) { return interpolate ? Course::linear : Course::stepwise; }

/// A record of one line with a name for each value.
RecordLayout named_values(std::vector<std::string> names) {
  const int count = static_cast<int>(names.size());
  return {.names = std::move(names), .values_per_row = count};
}

RecordLayout one_line(std::string name, int count = 1) {
  return {.names = {std::move(name)}, .values_per_row = count};
}

RecordLayout continued(std::string name, int count, int rows = 1) {
  return {.names = {std::move(name)}, .values_per_row = count, .continued = true, .rows = rows};
}

/// A bound of the fields of the cards, for values `first` to `last` of a series.
ValueRange bounded(std::string_view quantity, const natural::Bound& bound, int first,
                   int last = 0) {
  ValueRange range = natural::range_of(bound, first, last);
  range.quantity = quantity;
  return range;
}

/// A bound of the table of natural ranges, with a judgement of the whole series.
ValueRange judged(const natural::Bound& bound, int first, int last, WholeSeries whole) {
  ValueRange range = natural::range_of(bound, first, last);
  range.whole = whole;
  return range;
}

/// Where radiation is read, the weather has a sixth value.
std::vector<ValueRange> weather_ranges(bool radiation_read, double latitude) {
  std::vector<ValueRange> ranges;
  for (const auto [value, bound] : natural::weather_columns(radiation_read)) {
    ranges.push_back(natural::range_of(*bound, value));
    ValueRange& range = ranges.back();
    if (bound == &natural::air_temperature || bound == &natural::dew_point) {
      range.whole = WholeSeries::air_temperature;
    } else if (bound == &natural::wind_speed) {
      range.whole = WholeSeries::wind_speed;
    } else if (bound == &natural::short_wave_radiation) {
      range.whole = WholeSeries::short_wave;
      range.latitude = latitude;
    }
  }
  return ranges;
}

/// A flow in either direction larger than `renewals` a day of its water body allow. Where the
/// segment lengths of the water body are doubted as in km, its volume is as likely to be wrong.
ValueRange flow_scale(int value, int waterbody, double volume, double renewals, bool cause_only,
                      bool lengths_in_km) {
  const double largest = renewals * volume / seconds_per_day;
  const std::string volume_too =
      lengths_in_km ? ", or are the segment lengths of its bathymetry in km, which make the volume "
                      "a thousandth of what it is?"
                    : "?";
  return {.first = value,
          .last = value,
          .low = -largest,
          .high = largest,
          .quantity = "the flow",
          .bounds = "larger than " + three_figures_text(largest) + " m3/s either way",
          .reason = "in a day that would pass " + three_figures_text(renewals) +
                    " times the volume of waterbody " + std::to_string(waterbody) + ", " +
                    three_figures_text(volume) +
                    " m3 when its grid is full; is it in m3 a day rather than m3/s" + volume_too,
          .at_largest = true,
          .cause_only = cause_only};
}

/// A branch inflow never takes water out of its branch: where it and what structures release into
/// the branch's upstream end come to 0 or less, the branch has no inflow, as if its flow were 0.
ValueRange branch_inflow_sign() {
  return {.low = 0,
          .quantity = "the branch inflow",
          .bounds = "below 0",
          .reason =
              "it takes no water out of its branch: where it and what "
              "structures release into the branch come to 0 or less, there is no inflow, "
              "and the files' temperature and concentrations only fill the cells upstream "
              "of the branch; a withdrawal takes water out"};
}

/// Where the water of an inflow goes, which decides the values that no sound file holds.
enum class InflowKind {
  side,    ///< a tributary or distributed tributary, which may also take water out
  branch,  ///< into the upstream end of a branch
  rain,    ///< its flow is a rate [m/s]
};

/// The variables that the three files of an inflow feed.
struct InflowVariables {
  double& flow;
  double& temperature;
  PerConstituent& concentration;
};

/// Layer 1 is never wet, so a profile begins with layer 2. Layers under its last value take that.
void feed_profile(TimeSeries& series, Column profile, int row, int value_count, Course course) {
  if (value_count == 0) return;
  for (const int K : Range{2, profile.extent() - 1}) {
    series.feed(profile(K), (row - 1) * value_count + std::min(K - 1, value_count), course);
  }
}

/// Opens the files family by family.
class Opener {
 public:
  Opener(Model& model, const Directory& directory)
      : model_(model),
        directory_(directory),
        side_flows_off_(std::ranges::any_of(model.waterbodies, &Waterbody::flows_off)),
        waterbody_volumes_(model.waterbodies.size()) {
    // Every layer of the grid, dry or wet at start: a river that starts at low water carries a
    // flood many times its volume at start, but never many times what its grid can hold.
    for (const LoopCursors at : each_branch(model)) {
      const PerLayer& height = model.waterbodies(at.JW).waterbody_layer_height;
      for (const int I : at.segments()) {
        for (const int K : Range{2, model.grid.segment_bottom_layer(I)}) {
          waterbody_volumes_[at.JW - 1] +=
              model.geometry.geometry_width(K, I) * height(K) * model.grid.segment_length(I);
        }
      }
    }
  }

  SeriesFiles open_all() && {
    open_wind_sheltering();
    for (Waterbody& waterbody : model_.waterbodies) {
      open_meteorology(waterbody);
      open_light_extinction(waterbody);
    }
    open_withdrawals();
    for (Tributary& tributary : model_.tributaries.first(model_.dimensions.tributary_count)) {
      open_inflow(tributary.files, {tributary.QTR, tributary.TTR, tributary.CTR},
                  tributary.files.interpolate_on, side_flows_off_,
                  waterbody_of(tributary.tributary_branch), InflowKind::side);
    }
    for (const LoopCursors at : each_branch(model_)) {
      open_branch(model_.branches(at.JB), model_.waterbodies(at.JW));
    }
    open_gates();
    open_pipes();
    open_pumps();
    return std::move(files_);
  }

 private:
  TextReader after_header(std::string_view name) const {
    TextReader file(directory_, name);
    file.warn_to(&model_.warnings.input);
    file.skip_lines(series_header_lines, "the header");
    return file;
  }

  /// The reference holds until the next file is opened.
  TimeSeries& open(std::string_view name, RecordLayout layout) {
    TextReader file = after_header(name);
    return files_.pacing.emplace_back(std::move(file), std::move(layout));
  }
  TimeSeries& open_waiting(std::string_view name, RecordLayout layout) {
    TextReader file = after_header(name);
    return files_.waiting.emplace_back(std::move(file), std::move(layout));
  }

  void open_wind_sheltering() {
    const int count = model_.dimensions.segment_count;
    RecordLayout layout = continued("wind_sheltering", count);
    layout.ranges = {natural::range_of(natural::wind_sheltering, 1, count)};
    TimeSeries& series = open_waiting(model_.files.wind_sheltering_file_name, std::move(layout));
    for (const int I : one_to(count)) series.feed(model_.wind.wind_sheltering(I), I);
  }

  void open_meteorology(Waterbody& waterbody) {
    std::vector<std::string> names{"air_temperature", "dew_point_temperature", "wind_speed",
                                   "wind_direction", "cloud_cover"};
    if (waterbody.heat.solar_radiation_read) names.emplace_back("solar_radiation");
    RecordLayout layout = named_values(std::move(names));
    layout.ranges = weather_ranges(waterbody.heat.solar_radiation_read, waterbody.heat.latitude);
    TimeSeries& series = open(waterbody.files.meteorological_file_name, std::move(layout));

    MeteorologyInputs& weather = waterbody.meteorology;
    const Course course = course_of(waterbody.interpolate_meteorology_on);
    series.feed(weather.TAIR, 1, course);
    series.feed(weather.TDEW, 2, course);
    if (!waterbody.wind_off) series.feed(weather.wind_speed, 3, course);
    series.feed(weather.PHI, 4, course == Course::linear ? Course::angular : course);
    series.feed(weather.CLOUD, 5, course);
    if (waterbody.heat.solar_radiation_read && !waterbody.heat.heat_exchange_off) {
      series.feed(weather.SRON, 6, course, unreflected_radiation);
    }
  }

  void open_light_extinction(Waterbody& waterbody) {
    LightParameters& light = waterbody.light;
    if (!light.extinction_input_on) return;
    RecordLayout layout = one_line("water_extinction");
    layout.ranges = {bounded("the extinction of the water", total_extinction, 1)};
    open_waiting(waterbody.files.light_extinction_file_name, std::move(layout))
        .feed(light.water_extinction, 1, course_of(light.interpolate_extinction_on));
  }

  /// 0 for a branch that is none.
  int waterbody_of(int JB) const {
    return JB >= 1 && JB <= model_.branches.size() ? model_.branches(JB).waterbody : 0;
  }

  /// Flows that no water body of the grid can pass, one range for each of `count` values.
  std::vector<ValueRange> flow_scales(int count, const std::function<int(int)>& waterbody) const {
    std::vector<ValueRange> ranges;
    for (const int n : one_to(count)) {
      const int JW = waterbody(n);
      if (JW < 1 || JW > static_cast<int>(waterbody_volumes_.size())) continue;
      const double volume = waterbody_volumes_[JW - 1];
      if (!(volume > 0)) continue;
      const bool in_km = model_.waterbodies(JW).segment_lengths_in_km_doubted;
      ranges.push_back(flow_scale(n, JW, volume, natural::most_renewals_a_day, false, in_km));
      ranges.push_back(flow_scale(n, JW, volume, natural::doubtful_renewals_a_day, true, in_km));
    }
    return ranges;
  }

  void open_withdrawals() {
    const int count = model_.dimensions.withdrawal_count;
    if (count < 1) return;
    RecordLayout layout = continued("withdrawal_flow", count);
    layout.ranges = flow_scales(
        count, [&](int n) { return waterbody_of(model_.withdrawals(n).withdrawal_branch); });
    TimeSeries& series = open(model_.files.withdrawal_flow_file_name, std::move(layout));
    if (side_flows_off_) return;
    for (const int n : one_to(count)) {
      Withdrawal& withdrawal = model_.withdrawals(n);
      const Course course = course_of(withdrawal.interpolate_withdrawal_on);
      series.feed(withdrawal.input_flow, n, course);
      series.feed(withdrawal.QWD, n, course);
    }
  }

  /// `waterbody` is where the water enters.
  void open_inflow(const InflowFiles& files, InflowVariables inflow, bool interpolate,
                   bool flow_off, int waterbody, InflowKind kind) {
    const Course course = course_of(interpolate);
    const bool rain = kind == InflowKind::rain;
    RecordLayout flow_layout = one_line(rain ? "precipitation_rate" : "flow");
    RecordLayout temperature_layout = one_line("temperature");
    if (rain) {
      flow_layout.ranges = {natural::range_of(natural::precipitation, 1)};
      temperature_layout.ranges = {
          judged(natural::rain_temperature, 1, 1, WholeSeries::air_temperature)};
    } else {
      flow_layout.ranges = flow_scales(1, [waterbody](int) { return waterbody; });
      temperature_layout.ranges = {
          judged(natural::water_temperature, 1, 1, WholeSeries::water_temperature)};
    }
    if (kind == InflowKind::branch) flow_layout.ranges.push_back(branch_inflow_sign());
    TimeSeries& flow = open(files.flow_file_name, std::move(flow_layout));
    if (!flow_off) flow.feed(inflow.flow, 1, course);
    if (!files.missing_oxygen.reason.empty()) {
      files_.if_water_flows.emplace_back(files_.pacing.size() - 1, files.missing_oxygen);
    }
    open(files.temperature_file_name, std::move(temperature_layout))
        .feed(inflow.temperature, 1, course);

    const int count = static_cast<int>(files.constituent_list.size());
    if (!model_.options.constituents_active || count == 0) return;
    RecordLayout layout = one_line("concentration", count);
    layout.carries = "the file carries " + constituents_in_order(files.constituent_list);
    // The column of a constituent that is not simulated is read and left alone, whatever it holds.
    const std::vector<int>& simulated = model_.constituents.active_constituent_list;
    for (const int n : one_to(count)) {
      const int constituent = files.constituent_list[n - 1];
      if (std::ranges::find(simulated, constituent) == simulated.end()) continue;
      layout.ranges.push_back(concentrations(constituent, n, n, waterbody));
    }
    TimeSeries& series = open(files.concentration_file_name, std::move(layout));
    for (const int n : one_to(count)) {
      series.feed(inflow.concentration(files.constituent_list[n - 1]), n, course);
    }
  }

  void open_branch(Branch& branch, const Waterbody& waterbody) {
    BranchBoundaryInputs& inputs = branch.inputs;
    if (branch.upstream.flow_boundary && !branch.branch_upstream_joined) {
      Stream& inflow = inputs.inflow_specified;
      open_inflow(inputs.inflow_files, {inflow.flow, inflow.temperature, inflow.concentration},
                  inputs.inflow_files.interpolate_on, waterbody.flows_off, branch.waterbody,
                  InflowKind::branch);
    }
    open_outflow(branch, waterbody.structure_outflows_off);
    if (waterbody.precipitation_on) {
      open_inflow(inputs.precipitation_files,
                  {inputs.PR, inputs.precipitation_temperature, inputs.precipitation_concentration},
                  /*interpolate=*/false, waterbody.flows_off, branch.waterbody, InflowKind::rain);
    }
    if (inputs.distributed_tributary_on) {
      open_inflow(inputs.distributed_tributary_files, {inputs.QDTR, inputs.TDTR, inputs.CDT},
                  inputs.distributed_tributary_files.interpolate_on, waterbody.flows_off,
                  branch.waterbody, InflowKind::side);
    }
    const Course head_course = course_of(inputs.interpolate_head_boundary_on);
    open_head(branch.upstream, branch.branch_upstream_segment, head_course, branch.waterbody);
    open_head(branch.downstream, branch.branch_downstream_segment, head_course, branch.waterbody);
  }

  void open_outflow(Branch& branch, bool outflows_off) {
    if (!branch.downstream.flow_boundary || branch.structure_count < 1) return;
    RecordLayout layout = continued("structure_outflow", branch.structure_count);
    layout.ranges = flow_scales(branch.structure_count, [&](int) { return branch.waterbody; });
    TimeSeries& series = open(branch.inputs.branch_outflow_file_name, std::move(layout));
    if (outflows_off) return;
    for (const int n : one_to(branch.structure_count)) {
      OutletStructure& outlet = branch.outlets(n);
      const Course course = course_of(outlet.structure_interpolate);
      series.feed(outlet.input_flow, n, course);
      series.feed(outlet.QSTR, n, course);
    }
  }

  /// A head boundary's surface lies within the grid of its segment, which reaches from its
  /// bottom to the top of layer 2.
  ValueRange surface_in_grid(int I) const {
    const ConstColumn top = model_.grid.layer_top_elevation.slice(I);
    // Layer elevations are sums of heights, and carry their rounding.
    const auto centimetres = [](double z) { return number_text(std::round(z * 100) / 100); };
    ValueRange range{.low = top(top.extent()),
                     .high = top(2),
                     .quantity = "the water surface",
                     .reason = "the grid of segment " + std::to_string(I) +
                               " holds no water there; is it a depth, in feet, or on another "
                               "datum?"};
    range.bounds =
        "below " + centimetres(range.low) + " or above " + centimetres(range.high) + " m";
    return range;
  }

  /// The bed of a sloping branch can move later on; the length of the file's records cannot.
  void open_head(BranchEnd& end, int end_segment, Course course, int waterbody) {
    if (!end.external_head) return;
    RecordLayout elevation = one_line("elevation");
    elevation.ranges = {surface_in_grid(end_segment)};
    open(end.elevation_file_name, std::move(elevation)).feed(end.elevation, 1, course);

    if (end.profile_bottom_layer == 0) {
      end.profile_bottom_layer = model_.grid.segment_bottom_layer(end_segment);
    }
    const int count = Range{2, end.profile_bottom_layer}.size();
    RecordLayout temperatures = continued("temperature", count);
    if (count > 0) {
      temperatures.ranges = {
          judged(natural::water_temperature, 1, count, WholeSeries::water_temperature)};
    }
    feed_profile(open(end.temperature_file_name, std::move(temperatures)), end.temperature, 1,
                 count, course);

    const List<int> constituents = constituents_at_heads();
    if (constituents.empty()) return;
    RecordLayout layout = continued("concentration", count, constituents.size());
    std::vector<int> carried(constituents.begin(), constituents.end());
    layout.carries = "a day has a profile of " + std::to_string(count) +
                     (count == 1 ? " layer" : " layers") + " for each of its " +
                     constituents_in_order(carried);
    for (const int row : constituents.numbers()) {
      if (count > 0) {
        layout.ranges.push_back(
            concentrations(constituents(row), (row - 1) * count + 1, row * count, waterbody));
      }
    }
    TimeSeries& series = open(end.concentration_file_name, std::move(layout));
    for (const int row : constituents.numbers()) {
      feed_profile(series, end.concentration.slice(constituents(row)), row, count, course);
    }
  }

  /// For example "2 constituents, in this order: TDS, PO4".
  std::string constituents_in_order(const std::vector<int>& constituents) const {
    const std::size_t count = constituents.size();
    std::string text = std::to_string(count) + (count == 1 ? " constituent" : " constituents") +
                       ", in this order: ";
    for (std::size_t n = 0; n < count; ++n) {
      if (n > 0) text += ", ";
      text += trim(model_.labels.constituents(constituents[n]).label);
    }
    return text;
  }

  /// Held to the bound of its family in the table of natural ranges, in the water of `waterbody`.
  ValueRange concentrations(int constituent, int first, int last, int waterbody) const {
    const std::string_view label = trim(model_.labels.constituents(constituent).label);
    const bool salt = waterbody >= 1 && waterbody <= model_.waterbodies.size() &&
                      model_.waterbodies(waterbody).equation_of_state.salinity_density();
    return salt ? natural::salt_water_range(model_.layout, constituent, label, first, last)
                : natural::concentration_range(model_.layout, constituent, label, first, last);
  }

  /// Water that enters from outside has the age 0, so the age has no profile.
  List<int> constituents_at_heads() const {
    List<int> constituents;
    for (const int c : model_.constituents.active_constituent_list) {
      if (trim(model_.labels.constituents(c).label) != "AGE") constituents.push_back(c);
    }
    return constituents;
  }

  /// The second header line may give elevations at which gates with a moving sill draw.
  TextReader after_gate_header() {
    TextReader file(directory_, model_.files.gate_file_name);
    file.warn_to(&model_.warnings.input);
    file.skip_lines(1, "the header").next_line("the header");
    if (file.word("gate_file_keyword") == "EGT2ELEV") {
      for (Gate& gate : model_.structures.gates) {
        const double elevation = file.real("gate_egt2_elevation");
        if (gate.gate_control == GateControl::sill_elevation) gate.gate_egt2_elevation = elevation;
      }
    }
    file.skip_lines(1, "the header");
    return file;
  }

  void open_gates() {
    List<Gate>& gates = model_.structures.gates;
    if (gates.empty()) return;
    RecordLayout layout = one_line("gate_setting", gates.size());
    // An opening, or the elevation of a moving sill.
    layout.ranges = {bounded("the gate setting", bounds::elevation, 1, gates.size())};
    TimeSeries& series = files_.pacing.emplace_back(after_gate_header(), std::move(layout));
    for (const int n : gates.numbers()) {
      Gate& gate = gates(n);
      const Course course = course_of(gate.gate_interpolate);
      if (gate.gate_control == GateControl::sill_elevation) {
        series.feed(gate.gate_sill_elevation, n, course);
        // The opening drops out of the flow laws of such a gate.
        gate.gate_opening = 1.0;
        gate.free_orifice.opening_exponent = gate.submerged_orifice.opening_exponent = 1.0;
      } else {
        series.feed(gate.gate_opening, n, course);
      }
    }
  }

  void open_pipes() {
    List<Pipe>& pipes = model_.structures.pipes;
    if (std::ranges::none_of(pipes, &Pipe::pipe_dynamic_on)) return;
    RecordLayout layout = one_line("pipe_dynamic_factor", pipes.size());
    layout.ranges = {bounded("the factor of the pipe", bounds::factor, 1, pipes.size())};
    TimeSeries& series = open("dynpipe.npt", std::move(layout));
    for (const int n : pipes.numbers()) series.feed(pipes(n).pipe_dynamic_factor, n);
  }

  void open_pumps() {
    for (const int n : model_.structures.pumps.numbers()) {
      Pump& pump = model_.structures.pumps(n);
      if (!pump.pump_dynamic_on) continue;
      RecordLayout layout = named_values(
          {"pump_centreline_elevation", "pump_on_elevation", "pump_off_elevation", "pump_flow"});
      layout.ranges = {bounded("the elevation", bounds::elevation, 1, 3),
                       bounded("the flow of the pump", bounds::flow_m3s, 4)};
      TimeSeries& series = open("dynpump" + std::to_string(n) + ".npt", std::move(layout));
      series.feed(pump.pump_centreline_elevation, 1);
      series.feed(pump.pump_on_elevation, 2);
      series.feed(pump.pump_off_elevation, 3);
      series.feed(pump.pump_flow, 4);
    }
  }

  Model& model_;
  const Directory& directory_;
  /// One waterbody with its flows off stops the tributaries and withdrawals of all.
  bool side_flows_off_;
  std::vector<double> waterbody_volumes_;  ///< of all layers of the grid [m3]
  SeriesFiles files_;
};

}  // namespace

SeriesFiles open_series_files(Model& model, const Directory& directory) {
  return Opener(model, directory).open_all();
}

}  // namespace pelmaridon
