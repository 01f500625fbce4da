/*
 * Reads the input file of the habitat analysis in its fixed order: species, quality segments,
 * surface layers, sediment. Each record is found by its place after the one before, so all are
 * read whatever the model simulates. Numbers are stored first and then compared with the range of
 * their field, and one outside it gives a warning but is still used. File names and segment
 * numbers are held to stricter rules, but only where the model makes use of them.
 */
#include "endrun/habitat/habitat_settings.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "setup/field_bounds.hpp"
#include "support/free_record.hpp"
#include "support/text.hpp"
#include "support/text_reader.hpp"

namespace pelmaridon {
namespace {

// Longer names are cut to this many columns without a warning.
constexpr int longest_name = 80;

constexpr natural::Bound least_oxygen{
    .low = 0.0,
    .high = 50.0,
    .unit = " g/m3",
    .reason = "no water holds so much oxygen; is it in mg/m3, or in percent of saturation?",
    .source =
        "water holds 14.6 g/m3 of oxygen at saturation at 0 deg C, and under the strongest "
        "photosynthesis some twice that; fish need some 2 to 8 g/m3"};

// Ranges are looked up by these names, which must match those passed to `read_real` and
// `read_integer`. A new numeric field needs a row here.
const auto habitat_ranges = std::to_array<FieldRange>({
    {"habitat_species_count", bounds::item_count},
    {"species_temperature_minimum", natural::water_temperature},
    {"species_temperature_maximum", natural::water_temperature},
    {"species_oxygen_minimum", least_oxygen},
    {"quality_segment_count", bounds::item_count},
    {"quality_segments", bounds::segment_number},
    {"surface_layer_count", bounds::item_count},
});

/// Warns of `value`, the field `name` that `record` read last, if it lies beyond the range of its
/// field; the run takes it as it stands.
void check_range(const TextReader& in, const FreeRecord& record, std::string_view name,
                 double value) {
  // The lookup comes before the test for a receiver of warnings, so it is made for every field,
  // even when nobody collects them.
  const FieldRange& range =
      range_of_field(std::array{FieldTable(habitat_ranges)}, name, "of the habitat");
  if (in.warnings() == nullptr) return;
  if (const std::optional<std::string> reason = beyond_range(range, value)) {
    in.warnings()->add(record.place(), *reason);
  }
}

void read_real(TextReader& in, FreeRecord& record, std::string_view name, double& value) {
  // The value is checked straight after it is read, because the place in the warning is that of
  // the field the record read last.
  record.real(name, value);
  check_range(in, record, name, value);
}

void read_integer(TextReader& in, FreeRecord& record, std::string_view name, int& value) {
  record.integer(name, value);
  check_range(in, record, name, value);
}

std::string read_name(FreeRecord& record, std::string_view field) {
  std::string name;
  record.text(field, name);
  // Trimming follows the cut, so blanks before the last column go too. A blank field becomes an
  // empty string, which is what `read_file_name` tests for.
  return std::string(trim_right(columns(name, 1, longest_name)));
}

std::string read_file_name(FreeRecord& record, std::string_view field, bool written) {
  std::string name = read_name(record, field);
  // The name of a file that is not written may be blank, but its field is still read.
  record.require(!written || !name.empty(), "must name a file");
  return name;
}

/// The record that follows a line of heading.
FreeRecord after_heading(TextReader& in, std::string_view what) {
  return {in.skip_lines(1, what), what};
}

void read_species(TextReader& in, HabitatSettings& settings) {
  int count = 0;
  FreeRecord opening = after_heading(in, "habitat_species_count");
  read_integer(in, opening, "habitat_species_count", count);
  settings.habitat_summary_name = read_file_name(opening, "habitat_summary_name", true);

  in.skip_lines(1, "species");
  // The order of the records matters: a cell that suits several species is marked with the first
  // of them. A count of 0 reads none, but the heading line above is still skipped.
  while (settings.species.size() < count) {
    FreeRecord record(in, "species");
    FishSpecies& fish = settings.species.push_back({read_name(record, "species_name")});
    read_real(in, record, "species_temperature_minimum", fish.species_temperature_minimum);
    read_real(in, record, "species_temperature_maximum", fish.species_temperature_maximum);
    read_real(in, record, "species_oxygen_minimum", fish.species_oxygen_minimum);
  }
}

/// The first waterbody between whose first and last segment `I` lies; 0 when there is none.
int waterbody_spanning(const Model& model, int I) {
  for (const int JW : model.waterbodies.numbers()) {
    const Range branches = model.waterbodies(JW).branches();
    // A waterbody without branches has no first or last branch to look up.
    if (branches.empty()) continue;
    // Only the two ends count. With branches over segments 2 to 10 and 13 to 20, segment 11 is
    // accepted although it lies in neither. This relies on the segments rising with the number of
    // the branch.
    const Range segments{model.branches(branches.first).branch_upstream_segment,
                         model.branches(branches.last).branch_downstream_segment};
    if (segments.contains(I)) return JW;
  }
  return 0;
}

void read_quality_segments(TextReader& in, const Model& model, HabitatSettings& settings) {
  const bool averaged = model.options.oxygen_active;
  int count = 0;
  FreeRecord opening = after_heading(in, "quality_segment_count");
  read_integer(in, opening, "quality_segment_count", count);
  settings.habitat_column_name = read_file_name(opening, "habitat_column_name", averaged);

  FreeRecord list = after_heading(in, "quality_segments");
  for (int listed = 0; listed < count; ++listed) {
    int I = 0;
    read_integer(in, list, "quality_segments", I);
    // The number is read before it is passed over, so a value beyond its range is warned of even
    // when the list is not used.
    if (!averaged) continue;
    const int JW = waterbody_spanning(model, I);
    list.require(JW != 0, "must be a segment of a waterbody");
    settings.quality_segments.push_back({.I = I, .JW = JW});
  }
}

}  // namespace

FieldTable habitat_file_ranges() { return habitat_ranges; }

HabitatSettings read_habitat_settings(const Model& model, const Directory& directory,
                                      InputWarnings* warnings) {
  TextReader in(directory, "hm_habitat.npt");
  // Has to come before the first number is read, since the range check takes the receiver of its
  // warnings from the reader. With null, values beyond their range pass without a word.
  in.warn_to(warnings);
  HabitatSettings settings;
  in.skip_lines(1, "title");
  read_species(in, settings);
  read_quality_segments(in, model, settings);

  FreeRecord surface = after_heading(in, "surface_layer_count");
  read_integer(in, surface, "surface_layer_count", settings.surface_layer_count);
  settings.habitat_surface_name =
      read_file_name(surface, "habitat_surface_name", model.options.oxygen_active);

  FreeRecord sediment = after_heading(in, "habitat_sediment_name");
  settings.habitat_sediment_name =
      read_file_name(sediment, "habitat_sediment_name", reports_sediment_masses(model));
  return settings;
}

// `HabitatAnalysis` decides by the same test whether to plan the sediment file, so a name is
// demanded exactly when that file is written.
bool reports_sediment_masses(const Model& model) {
  const auto has_sediment = [](const Waterbody& each) { return each.sediment.sediment_on; };
  return model.options.oxygen_active && std::ranges::any_of(model.waterbodies, has_sediment);
}

}  // namespace pelmaridon
