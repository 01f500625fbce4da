#include "output/profile_output.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "output/day_field.hpp"
#include "output/listed_segments.hpp"
#include "output/printed_quantities.hpp"
#include "output/value_list.hpp"
#include "support/number_parser.hpp"
#include "support/text.hpp"

namespace pelmaridon {
namespace {

constexpr DayField day_field{.width = 8, .decimals = 3};
constexpr ListLayout temperature_layout{.format = fixed_format(10, 2), .per_line = 8};
constexpr ListLayout quantity_layout{.format = exponent_format(13, 6), .per_line = 8, .gap = 2};
constexpr ListLayout initial_quantity_layout{
    .format = exponent_format(13, 6), .per_line = 8, .gap = 1};

/// The profiles from the start day, which always counts, to the end day.
int count_profiles(const Model& model, const OutputSchedule& listed) {
  constexpr int too_many_to_print = 100'000'000;
  OutputSchedule schedule = listed;
  schedule.cursor = 1;
  int count = 0;
  for (double day = model.time.start_day;
       within_run(day, model.time.end_day) && count < too_many_to_print;) {
    ++count;
    const double frequency = schedule.frequency();
    day += frequency;
    if (day >= schedule.next_date()) {
      ++schedule.cursor;
    } else if (frequency <= 0) {
      if (model.options.restart_input_on) break;
      schedule.frequency_place().reject("the profiles need a frequency above 0");
    }
  }
  return count;
}

/// The header of a waterbody counts its own profiles and those of all before it.
std::int64_t expected_profile_count(const Model& model, int JW) {
  std::int64_t count = 0;
  for (const Waterbody& waterbody : model.waterbodies.first(JW)) {
    if (waterbody.outputs.profile.on) count += count_profiles(model, waterbody.outputs.profile);
  }
  return count;
}

/// Adds, each on a new line, the profiles of one quantity at all listed segments.
template <class Value>
void add_profiles(Record& record, const Model& model, int JW, std::string_view label,
                  const ListLayout& layout, const Value& value) {
  const Waterbody& waterbody = model.waterbodies(JW);
  for (const int I : waterbody.outputs.profile.segments) {
    const Range layers = model.grid.wet_layers(waterbody.waterbody_surface_layer, I);
    record.new_line().padded(label, 8).integer(layers.last - layers.first + 1, 4).new_line();
    add_values(record, layout, layers, [&](int K) { return value(K, I); });
  }
}

/// Temperature, then every constituent and derived variable, printed or not.
struct VariableTable {
  std::vector<std::string> switches{" ON"};
  std::vector<std::string> names{"Temperature, " + std::string(temperature_unit_text)};
  std::vector<double> scales{1.0};

  VariableTable(const OutputLabels& labels, const WaterbodyOutputs& outputs) {
    for (const int JC : labels.constituents.numbers()) {
      add(labels.constituents(JC), outputs.constituent_output_word(JC));
    }
    for (const int JD : labels.derived.numbers()) {
      add(labels.derived(JD), outputs.derived_output_word(JD));
    }
  }

  /// A reader tells the switch by the last three columns of its word, whatever they hold.
  void add(const OutputVariable& variable, std::string_view word) {
    constexpr std::size_t shown = 3;
    switches.emplace_back(word.substr(word.size() - std::min(shown, word.size())));
    names.emplace_back(trim_left(variable.output_name));
    scales.push_back(variable.output_scale);
  }
};

/// The places in that table of temperature, the active constituents and the listed variables.
std::vector<int> variable_numbers(const Model& model, int JW) {
  std::vector<int> numbers{1};
  for (const int JC : model.constituents.active_constituent_list) numbers.push_back(1 + JC);
  for (const int JD : model.waterbodies(JW).outputs.derived_output_list) {
    numbers.push_back(1 + model.layout.constituent_count + JD);
  }
  return numbers;
}

/// The part of the header whose length the settings alone decide.
Record description(const Model& model, int JW) {
  const Waterbody& waterbody = model.waterbodies(JW);
  const std::vector<int>& segments = waterbody.outputs.profile.segments;
  const VariableTable table(model.labels, waterbody.outputs);
  const int last_variable = static_cast<int>(table.names.size()) - 1;
  const std::vector<int> numbers = variable_numbers(model, JW);

  Record record;
  add_title_lines(record, model.labels);
  record.integer(model.dimensions.layer_count, 8).integer(std::ssize(segments), 8);
  record.integer(expected_profile_count(model, JW), 8).integer(model.layout.constituent_count, 8);
  record.integer(derived_constituent_count, 8).integer(std::ssize(numbers), 8).integer(1, 8);
  record.integer(waterbody.waterbody_surface_layer, 8);
  record.logical(model.options.constituents_active, 2).new_line();

  add_values(record, {integer_format(8), 10}, segments).new_line();
  record.list(0, last_variable, {.per_line = 20, .indent = 0},
              [&](Record& line, int n) { line.skip(1).text(table.switches[n]); });
  record.new_line().list(0, last_variable, {.per_line = 2, .indent = 0},
                         [&](Record& line, int n) { line.padded(table.names[n], 43); });
  add_values(record.new_line(), {integer_format(4), 20}, numbers);
  add_values(record.new_line(), {fixed_format(8, 0), 10}, table.scales);
  add_values(record.new_line(), {integer_format(4), 20}, segments, model.grid.segment_bottom_layer);
  return add_values(record.new_line(), {fixed_format(8, 2), 10}, all_layer_heights(model));
}

void add_initial_profiles(Record& record, const Model& model, int JW) {
  add_profiles(record, model, JW, "TEMP", temperature_layout, model.heat.T2);
  for (const PrintedQuantity& quantity : selected_quantities(model, JW)) {
    add_profiles(record, model, JW, trim_left(quantity.labels->label), initial_quantity_layout,
                 quantity);
  }
}

Record date_line(const Model& model, int JW) {
  const Waterbody& waterbody = model.waterbodies(JW);
  const Calendar& date = model.calendar;
  Record line = day_field.line(model.time.JDAY);
  line.skip(1).text(date.month_name(), 3).integer(date.GDAY, 3).text(", ");
  line.integer(date.calendar_year, 4).integer(waterbody.waterbody_surface_layer, 4);
  line.fixed(model.surface.Z(reference_segment(model, JW)), 8, 4);
  return line.integer(waterbody.outputs.profile_count, 8);
}

/// From day 10000 on the day overflows its field, and only the running number tells the date.
LineJudge judge_date_lines(const Model& model, int JW) {
  return [by_day = day_field.cut_after(model.time.JDAY),
          written = model.waterbodies(JW).outputs.profile_count](std::string_view line) {
    if (columns(line, 16, 17) != ", ") return LineFate::keep;
    if (day_field.read(line)) return by_day(line);
    return cut_if(parse_integer(columns(line, 34, 41)).value_or(0) > written);
  };
}

/// The initial profiles end the header, and their length depends on the surface at the start of
/// the first run. Each block is a line with its label and its count of values, then the values,
/// 8 to a line, or an empty line. The judge is first shown the last line of the description, so
/// that a file cut anywhere before the last line of the last block is begun anew.
LineJudge judge_initial_profiles(int blocks, LineJudge records) {
  return [blocks, lines_left = -1, records = std::move(records)](std::string_view line) mutable {
    if (blocks == 0) return records(line);
    if (lines_left < 0) {
      lines_left = 0;
      return LineFate::header;
    }
    if (lines_left == 0) {
      constexpr int per_line = 8;
      const int values = parse_integer(columns(line, 9, 12)).value_or(0);
      lines_left = std::max(1, (values + per_line - 1) / per_line);
      return LineFate::header;
    }
    if (--lines_left == 0 && --blocks == 0) return LineFate::keep;
    return LineFate::header;
  };
}

}  // namespace

ProfileOutput::ProfileOutput(const Model& model, int JW, FileSet& files) : JW_(JW) {
  const WaterbodyOutput& settings = model.waterbodies(JW).outputs.profile;
  Record header = description(model, JW);
  const int description_lines = line_count(header);
  add_initial_profiles(header, model, JW);
  const auto quantities = static_cast<int>(selected_quantities(model, JW).size());
  const auto blocks = static_cast<int>(settings.segments.size()) * (1 + quantities);
  file_ = &files.add({.name = settings.file_name,
                      .header = header,
                      .judge = judge_initial_profiles(blocks, judge_date_lines(model, JW)),
                      .certain_header_lines = description_lines - (blocks > 0 ? 1 : 0)});
}

void ProfileOutput::write(const Model& model) const {
  Record record = date_line(model, JW_);
  add_profiles(record, model, JW_, "TEMP", temperature_layout, model.heat.T2);
  for (const PrintedQuantity& quantity : selected_quantities(model, JW_)) {
    add_profiles(record, model, JW_, quantity.labels->label, quantity_layout, quantity);
  }
  file_->write(record);
}

}  // namespace pelmaridon
