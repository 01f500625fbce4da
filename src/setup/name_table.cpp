/*
 * Reads a table with a name, a print format and a scale for each output variable, in three
 * sections: hydrodynamic variables, constituents and derived variables. For each row it first
 * works out from the output switches whether the variable will be printed, since that decides
 * whether a bad format is an error. The row's name then goes into the labels, and for the last two
 * sections shorter names are cut from it; constituents also get a mass unit.
 */
#include "setup/name_table.hpp"

#include <algorithm>
#include <optional>

#include "setup/topology.hpp"
#include "support/text.hpp"

namespace pelmaridon {
namespace {

constexpr int format_width = 9;
constexpr int short_name_width = 19;
constexpr int unit_width = 6;
constexpr int printed_value_width = 10;

/// The number of characters before the first comma; 0 when there is none.
std::size_t length_before_comma(std::string_view name) {
  // A name that begins with a comma gives 0 too, so callers cannot tell it from one without a
  // comma.
  const std::size_t comma = name.find(',');
  return comma == std::string_view::npos ? 0 : comma;
}

/// The first `length` characters of a name, with "_" for every blank but one at their end.
std::string underscored(std::string_view name, std::size_t length) {
  std::string result(name.substr(0, length));
  // The range stops before the last character, and an empty string has none, so it must be left
  // out here. "Total dissolved" becomes "Total_dissolved".
  if (!result.empty()) std::replace(result.begin(), result.end() - 1, ' ', '_');
  return result;
}

/// The unit begins two characters after the comma and ends at two blanks in a row. Without those
/// it is one character long.
std::string unit_text(std::string_view name) {
  const std::size_t comma = name.find(',');
  const std::size_t start = comma == std::string_view::npos ? 1 : comma + 2;
  // A comma in the last column of a 43-character name gives a start of 44, past the end, where
  // substr would throw. The limit turns that into an empty unit. For "Dissolved oxygen, g/m^3" the
  // comma is at 16, the unit starts at 18 and its five characters are padded to six.
  const std::string_view rest = name.substr(std::min(start, name.size()));
  const std::size_t blanks = rest.find("  ");
  return pad_right(rest.substr(0, blanks == std::string_view::npos ? 1 : blanks), unit_width);
}

/// Reads the next row of a table, and gives the name in it.
std::string read_row(TextReader& in, const std::string& table, int number, OutputVariable& variable,
                     bool printed) {
  const std::string row = table + ' ' + std::to_string(number);
  std::string name = in.next_line(row).word(row + ", name", output_name_width);

  // Goes on in the line that the name came from, past one separating column. A format that cannot
  // be parsed is kept as an empty optional, so the caller's `printed` can decide what it means.
  const std::optional<FieldFormat> format =
      FieldFormat::parse(in.skip(1).word(row + ", print format", format_width));
  if (printed) {
    in.require(format.has_value(), "expected a print format such as (F10.3) or (E10.3)");
    // value_or gives this check a format to measure even when parsing failed. (F10.3) just fits in
    // the ten columns; (F12.3) does not.
    in.require(format.value_or(FieldFormat()).total_width() <= printed_value_width,
               "a printed value has 10 columns at most");
  }
  // A variable that is not printed gets the default format in place of an unreadable one, without
  // an error.
  variable.output_format = format.value_or(FieldFormat());

  variable.output_scale = in.real(row + ", scale");
  in.real(row + ", unused field");
  in.real(row + ", unused field");
  return name;
}

// Only the snapshot pages and the time series print with these formats.

bool in_snapshot(const Model& model, Array<bool, 1> WaterbodyOutputs::*switches, int number) {
  // The pointer to a member picks the array of switches, so one function serves all three kinds of
  // variable. A waterbody counts only if its snapshot is on as well.
  return std::ranges::any_of(model.waterbodies, [&](const Waterbody& waterbody) {
    return waterbody.outputs.snapshot.on && (waterbody.outputs.*switches)(number);
  });
}

// An active constituent is printed in the time series without a switch of its own, so one output
// segment is enough.
bool constituent_printed(const Model& model, int constituent) {
  const bool in_time_series =
      model.outputs.time_series.on && !model.outputs.time_series_segments.empty();
  return model.constituents.is_active(constituent) &&
         (in_time_series ||
          in_snapshot(model, &WaterbodyOutputs::constituent_output_switch, constituent));
}

bool derived_variable_printed(const Model& model, int variable) {
  if (!model.options.constituents_active) return false;
  // The time series has no switches for derived variables; a segment follows those of the
  // waterbody it lies in.
  const auto point_prints_it = [&](int segment) {
    const Waterbody& waterbody = model.waterbodies(waterbody_of_segment(model, segment));
    return waterbody.outputs.derived_output_switch(variable);
  };
  return in_snapshot(model, &WaterbodyOutputs::derived_output_switch, variable) ||
         (model.outputs.time_series.on &&
          std::ranges::any_of(model.outputs.time_series_segments, point_prints_it));
}

}  // namespace

void name_constituent(ConstituentLabels& labels, std::string_view name) {
  labels.output_name = pad_right(name, output_name_width);
  // A view into the stored name, so `output_name` must not change until the last use of `padded`.
  const std::string_view padded = labels.output_name;
  const std::size_t length = length_before_comma(padded);
  labels.short_name = pad_right(padded.substr(0, length), short_name_width);
  // Underscores go in before the cut to 19 characters: "Total dissolved solids, g/m^3" gives
  // "Total_dissolved_sol". Without a comma the length is 0 and the result is blank.
  labels.name_underscored =
      pad_right(underscored(padded, length).substr(0, short_name_width), output_name_width);

  // Milligrams per litre are grams per cubic metre, so both add up to grams.
  const std::string unit = unit_text(padded);
  // "mg/L" becomes "g/m^3 " with the tag for grams; "g/m^3" keeps its unit and gets the same tag;
  // a unit such as "1/day" is kept and its tag stays blank.
  const bool milligrams = unit.starts_with("mg");
  labels.mass_unit = milligrams ? "g/m^3 " : unit;
  labels.mass_tag = milligrams || unit.starts_with("g/") ? "g   " : "    ";
}

void name_derived_variable(OutputVariable& labels, std::string_view name) {
  constexpr std::size_t shortest_name = 4;
  labels.output_name = pad_right(name, output_name_width);
  // Without a comma the length would be 0, so at least four characters are taken: "Turbidity"
  // gives "Turb". The padding above ensures that there are four.
  const std::size_t length = std::max(length_before_comma(labels.output_name), shortest_name);
  labels.name_underscored = pad_right(underscored(labels.output_name, length), output_name_width);
}

// The number of rows comes from the sizes of the label lists, not from the file, so a missing or
// extra row would shift the headings and sections after it.
void read_name_table(TextReader& in, Model& model) {
  OutputLabels& labels = model.labels;

  in.skip_lines(3, "heading of the hydrodynamic variables");
  for (const int n : labels.hydrodynamic.numbers()) {
    const bool printed = in_snapshot(model, &WaterbodyOutputs::hydro_output_switch, n);
    OutputVariable& variable = labels.hydrodynamic(n);
    variable.output_name = read_row(in, "hydrodynamic variable", n, variable, printed);
  }

  in.skip_lines(2, "heading of the constituents");
  for (const int n : labels.constituents.numbers()) {
    ConstituentLabels& variable = labels.constituents(n);
    const bool printed = constituent_printed(model, n);
    // The text that read_row returns lives until the end of this statement, long enough for
    // name_constituent to copy from its view of it.
    name_constituent(variable, read_row(in, "constituent", n, variable, printed));
  }

  in.skip_lines(2, "heading of the derived variables");
  for (const int n : labels.derived.numbers()) {
    OutputVariable& variable = labels.derived(n);
    const bool printed = derived_variable_printed(model, n);
    name_derived_variable(variable, read_row(in, "derived variable", n, variable, printed));
  }
}

}  // namespace pelmaridon
