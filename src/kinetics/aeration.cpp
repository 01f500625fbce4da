/*
 * Reads the aerators from their input file and, at each call of the source routine, decides which
 * of them run and what they add to the water. Reading checks numbers in two ways: a value outside
 * its plausible range gives a warning and is still used, while a broken requirement on an index or
 * count is refused. A running aerator spreads its oxygen over the wet layers it spans and sets the
 * mixing factor there. Each aerator has a state under the same number, which holds its present
 * rate and running total.
 */
#include "kinetics/aeration.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "model/loop_cursors.hpp"
#include "setup/field_bounds.hpp"
#include "support/text_reader.hpp"

namespace pelmaridon {
namespace {

// Skipped twice: before the line with the count, and before the rows of the aerators.
constexpr int heading_lines = 2;
constexpr int output_name_width = 16;
// One g/s is 86.4 kg a day, so a rate in kg/day is divided by this to give g/s.
constexpr double kg_per_day_in_g_per_s = 86.4;

constexpr natural::Bound oxygen_delivery{
    .low = 0.0,
    .high = 1000000.0,
    .unit = " kg/day",
    .reason = "no aerator delivers so much oxygen; is it in g a day?",
    .source =
        "the largest systems that oxygenate the deep water of reservoirs deliver some hundreds "
        "of tonnes of oxygen a day"};
constexpr natural::Bound mixing_multiplier{
    .low = 0.0,
    .reason = "a multiplier below 0 turns the diffusion backwards; is it in another column?",
    .source = "a multiplier of the vertical diffusivity, 1 for none; a plume of bubbles raises it"};
// No limits are given: a very high threshold is a legitimate way to keep an aerator running.
constexpr natural::Bound oxygen_threshold{
    .reason = "an aerator runs while its probe has less oxygen",
    .source = "a concentration of oxygen; one above what water holds keeps the aerator running",
    .words = "any"};

// Ranges are looked up by name, so each entry must be spelled exactly as in the call that reads
// the field; a new numeric field needs an entry here as well.
const auto aeration_ranges = std::to_array<FieldRange>({
    {"aerator_count", bounds::item_count},
    {"aerator_segment", bounds::segment_number},
    {"aerator_top_layer", bounds::layer_number},
    {"aerator_bottom_layer", bounds::layer_number},
    {"aerator_oxygen_rate", oxygen_delivery},
    {"aerator_start_day", bounds::julian_day},
    {"aerator_end_day", bounds::julian_day},
    {"aerator_mixing_multiplier", mixing_multiplier},
    {"aerator_do_threshold_1", oxygen_threshold},
    {"aerator_do_threshold_2", oxygen_threshold},
    {"aerator_probe_segment", bounds::segment_number},
    {"aerator_probe_layer", bounds::layer_number},
});

/// Warns of `value`, the field `name` read last, if it lies beyond the range of its field.
void check_range(const TextReader& in, std::string_view name, double value) {
  const FieldRange& range =
      range_of_field(std::array{FieldTable(aeration_ranges)}, name, "of the aerators");
  // Only a warning: the reader goes on with the value as it stands.
  if (const std::optional<std::string> reason = beyond_range(range, value)) in.warn(*reason);
}

double read_real(TextReader& in, std::string_view name) {
  const double value = in.real(name);
  check_range(in, name, value);
  return value;
}

int read_integer(TextReader& in, std::string_view name) {
  const int value = in.integer(name);
  check_range(in, name, value);
  return value;
}

int read_index(TextReader& in, std::string_view name, int extent) {
  const int index = read_integer(in, name);
  // Stricter than the range check, because the probe indices are used directly to read the
  // concentration array.
  in.require(one_to(extent).contains(index), "must lie between 1 and " + std::to_string(extent));
  return index;
}

Aerator read_aerator(TextReader& in, const Model& model) {
  Aerator aerator;
  // next_line moves to the row of this aerator, and the reads that follow take its fields from
  // left to right, so their order is the column order of the file.
  aerator.aerator_segment = read_integer(in.next_line("aerator"), "aerator_segment");
  // Branch 0 marks an aerator whose segment belongs to no branch. It is kept in the list but never
  // runs.
  aerator.aerator_branch = branch_of_segment(model.branches, aerator.aerator_segment);
  aerator.aerator_top_layer = read_integer(in, "aerator_top_layer");
  aerator.aerator_bottom_layer = read_integer(in, "aerator_bottom_layer");
  aerator.aerator_oxygen_rate = read_real(in, "aerator_oxygen_rate");
  aerator.aerator_start_day = read_real(in, "aerator_start_day");
  aerator.aerator_end_day = read_real(in, "aerator_end_day");
  aerator.aerator_mixing_multiplier = read_real(in, "aerator_mixing_multiplier");
  aerator.aerator_do_threshold_1 = read_real(in, "aerator_do_threshold_1");
  aerator.aerator_do_threshold_2 = read_real(in, "aerator_do_threshold_2");
  const GridShape shape = model.dimensions.shape();
  aerator.aerator_probe_segment = read_index(in, "aerator_probe_segment", shape.segments);
  aerator.aerator_probe_layer = read_index(in, "aerator_probe_layer", shape.layers);
  return aerator;
}

bool runs(const Model& model, const Aerator& aerator) {
  const double JDAY = model.time.JDAY;
  // Both the start and the end day count as running. The larger threshold decides, whichever
  // column it is in: with 4 and 6 g/m3 the aerator runs at 6 and rests above it.
  return aerator.aerator_branch != 0 && aerator.aerator_start_day <= JDAY &&
         JDAY <= aerator.aerator_end_day &&
         probe_oxygen(model, aerator) <=
             std::max(aerator.aerator_do_threshold_1, aerator.aerator_do_threshold_2);
}

/// Those of its layers that hold water.
Range wet_layers(const Model& model, const Aerator& aerator) {
  // Needs a branch other than 0, which runs() has already ensured for its caller.
  const LoopCursors at = cursors_of_branch(model, aerator.aerator_branch);
  // The segment lies upstream of the first active one, so the range is empty and nothing is
  // injected.
  if (aerator.aerator_segment < at.CUS) return {};
  const Range wet = model.grid.wet_layers(at.KT, aerator.aerator_segment);
  // With wet layers 3 to 20 and an aerator spanning 1 to 5, layers 3 to 5 are left.
  return {std::max(wet.first, aerator.aerator_top_layer),
          std::min(wet.last, aerator.aerator_bottom_layer)};
}

void inject(Model& model, const Aerator& aerator) {
  const int I = aerator.aerator_segment;
  const Range layers = wet_layers(model, aerator);
  for (const int K : layers) {
    // The factor is assigned while the load is added: where two running aerators share a cell,
    // their oxygen sums up but the later multiplier stands.
    model.aeration.aeration_mixing_factor(K, I) = aerator.aerator_mixing_multiplier;
    // The layers share the rate equally, whatever their volume: 864 kg/day over five layers gives
    // 864 / (5 * 86.4) = 2 g/s in each. With no wet layer the loop does not run, so the division
    // is never reached.
    model.constituents.external_load(K, I, model.layout.dissolved_oxygen_index) +=
        aerator.aerator_oxygen_rate / (layers.size() * kg_per_day_in_g_per_s);
  }
}

}  // namespace

FieldTable aeration_file_ranges() { return aeration_ranges; }

void init_aeration(Model& model, const Directory& directory) {
  Aeration& aeration = model.aeration;
  TextReader in(directory, "hm_aerate.npt");
  // Set before the first field is read, so that warnings about the count are collected too.
  in.warn_to(&model.warnings.input);
  const int count = read_integer(in.skip_lines(heading_lines, "heading").next_line("aerator_count"),
                                 "aerator_count");
  in.require(count >= 0, "must not be negative");
  aeration.aeration_output_name = in.text("aeration_output_name", output_name_width);
  in.require(!aeration.aeration_output_name.empty(), "must not be blank");

  in.skip_lines(heading_lines, "heading");
  // A count of 0 stands for one aerator.
  while (aeration.aerators.size() < std::max(count, 1)) {
    aeration.aerators.push_back(read_aerator(in, model));
  }

  // One state for each aerator read, so this has to follow the loop above.
  aeration.states = List<AeratorState>(aeration.aerators.size());
  aeration.aeration_mixing_factor = PerCell(model.dimensions.shape());
  // A factor of 1 leaves the diffusion as it is. Later calls reset only the segments of aerators,
  // so the rest of the grid relies on this fill.
  aeration.aeration_mixing_factor.fill(1.0);
}

void aeration_source(Model& model) {
  Aeration& aeration = model.aeration;
  // All factors are reset before any aerator injects. Done inside the second loop, the reset for
  // one aerator would wipe out what another had just set in the same segment.
  for (const Aerator& aerator : aeration.aerators) {
    // A segment outside every branch may not even be in the grid, so it must not be used as an
    // index.
    if (aerator.aerator_branch == 0) continue;
    aeration.aeration_mixing_factor.slice(aerator.aerator_segment).fill(1.0);
  }
  for (const int number : aeration.aerators.numbers()) {
    const Aerator& aerator = aeration.aerators(number);
    AeratorState& state = aeration.states(number);
    // Cleared first, so that a resting aerator reports a rate of 0 while its running total is
    // kept.
    state.aerator_mass_rate = 0;
    if (!runs(model, aerator)) continue;

    state.aerator_mass_rate = aerator.aerator_oxygen_rate;
    // The rate is per day and the step in seconds: 864 kg/day over a step of 100 s adds 1 kg.
    state.aerator_cumulative_mass += aerator.aerator_oxygen_rate * model.time.DLT / seconds_per_day;
    inject(model, aerator);
  }
}

double probe_oxygen(const Model& model, const Aerator& aerator) {
  return model.constituents.constituent_concentration(aerator.aerator_probe_layer,
                                                      aerator.aerator_probe_segment,
                                                      model.layout.dissolved_oxygen_index);
}

}  // namespace pelmaridon
