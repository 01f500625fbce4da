/*
 * Reads a title and four cards of counts and switches, and makes a model of the size they give.
 * The counts gather in a GridDimensions and the switches in an Options, and only when the four
 * cards are read does make_model take the dimensions. While the first three cards are read, the
 * memory the model would need is estimated again after each count, so a count that asks too much
 * is named at its own column. A separate table gives the range of each count under the same field
 * names.
 */
#include <array>
#include <string>
#include <utility>

#include "setup/control_cards.hpp"
#include "setup/field_bounds.hpp"
#include "setup/storage.hpp"
#include "support/text.hpp"

namespace pelmaridon {

FieldTable dimension_card_ranges() {
  using namespace bounds;
  // Static, so the table is built once and outlives the call. The lower ends it states, 1, 3 and
  // 0, must stay in step with those that read_counts passes to CountRow.
  static const auto table = std::to_array<FieldRange>({
      {"waterbody_count", least_one},
      {"branch_count", least_one},
      {"segment_count", least_extent},
      {"layer_count", least_extent},
      {"tributary_count", item_count},
      {"structure_slots_per_branch", item_count},
      {"blocked_cell_count", item_count},
      {"withdrawal_count", item_count},
      {"gate_count", item_count},
      {"spillway_count", item_count},
      {"pipe_count", item_count},
      {"pump_count", item_count},
      {"generic_constituent_count", item_count},
      {"suspended_solids_group_count", item_count},
      {"algal_group_count", item_count},
      {"epiphyton_group_count", item_count},
      {"cbod_group_count", item_count},
      {"macrophyte_group_count", item_count},
      {"zooplankton_group_count", item_count},
      {"max_output_dates", item_count},
  });
  return table;
}

namespace {

constexpr int title_lines_read = 10;
constexpr int title_width = 72;

/// One wet cell, with a boundary cell on either side of it.
constexpr int smallest_extent = 3;

/// Reads the counts of one card, and blames the first with which the model no longer fits.
class CountRow {
 public:
  // Keeps a pointer to the dimensions, not a copy, so that each estimate sees the counts stored so
  // far.
  CountRow(Row row, const GridDimensions& dimensions) : row_(row), dimensions_(&dimensions) {}

  // The value must be a member of the dimensions given to the constructor, or the memory estimate
  // would not see it.
  CountRow count(std::string_view name, int& value, int least = 0) const {
    // The read comes first in the chain, so value already holds the new number when it is compared
    // and when the memory is estimated.
    row_.count(name, value)
        .require(value >= least, "must be at least " + std::to_string(least))
        .require(fits_in_memory(model_bytes(*dimensions_)), too_large);
    return *this;
  }
  Row rest() const { return row_; }

 private:
  Row row_;
  const GridDimensions* dimensions_;
};

// The order of the calls is the order of the columns on each card; unused_integer steps over a
// column that is not kept.
void read_counts(CardReader& cards, GridDimensions& size, Options& options) {
  CountRow(cards.single("grid size"), size)
      .count("waterbody_count", size.waterbody_count, 1)
      .count("branch_count", size.branch_count, 1)
      .count("segment_count", size.segment_count, smallest_extent)
      .count("layer_count", size.layer_count, smallest_extent)
      .rest()
      .unused_integer()
      .word("close_window_switch", options.close_window_on);

  CountRow(cards.single("inflow and outflow counts"), size)
      .count("tributary_count", size.tributary_count)
      .count("structure_slots_per_branch", size.structure_slots_per_branch)
      .count("blocked_cell_count", size.blocked_cell_count)
      .count("withdrawal_count", size.withdrawal_count)
      .count("gate_count", size.gate_count)
      .count("spillway_count", size.spillway_count)
      .count("pipe_count", size.pipe_count)
      .count("pump_count", size.pump_count);

  CountRow(cards.single("group counts"), size)
      .count("generic_constituent_count", size.generic_constituent_count)
      .count("suspended_solids_group_count", size.suspended_solids_group_count)
      .count("algal_group_count", size.algal_group_count)
      .count("epiphyton_group_count", size.epiphyton_group_count)
      .count("cbod_group_count", size.cbod_group_count)
      .count("macrophyte_group_count", size.macrophyte_group_count)
      .count("zooplankton_group_count", size.zooplankton_group_count);

  cards.single("run options")
      .count("max_output_dates", size.max_output_dates)
      .word("selective_withdrawal_switch", options.selective_withdrawal_on)
      .word("habitat_switch", options.habitat_on)
      .word("envrprf_switch", options.envrprf_on)
      .word("aeration_switch", options.aeration_on)
      .word("initial_water_level_switch", options.initial_water_level_on);
}

}  // namespace

// The title and the switches wait in locals, because the model cannot be made before its counts
// are known.
Model read_dimension_cards(CardReader& cards) {
  // Starts from the default title, so lines after the tenth keep their default text.
  List<std::string> title = OutputLabels().title_lines;
  cards.skip_lines(1);
  cards.table("title", title.first(title_lines_read), [](Row row, std::string& line) {
    row.text("title_lines", line);
    line = pad_right(line, title_width);
  });

  GridDimensions dimensions;
  Options options;
  read_counts(cards, dimensions, options);

  Model model = make_model(dimensions);
  model.options = options;
  model.labels.title_lines = std::move(title);
  return model;
}

}  // namespace pelmaridon
