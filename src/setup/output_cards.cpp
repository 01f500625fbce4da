#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "setup/control_cards.hpp"
#include "setup/field_bounds.hpp"

namespace pelmaridon {

FieldTable output_card_ranges() {
  using namespace bounds;
  static const auto table = std::to_array<FieldRange>({
      {"snapshot_date_count", dated_count},
      {"screen_date_count", dated_count},
      {"profile_date_count", dated_count},
      {"spreadsheet_date_count", dated_count},
      {"vector_date_count", dated_count},
      {"contour_date_count", dated_count},
      {"kinetic_flux_date_count", dated_count},
      {"time_series_date_count", dated_count},
      {"withdrawal_output_date_count", dated_count},
      {"restart_date_count", dated_count},
      {"aux_output_date_count", dated_count},
      {"snapshot_segment_count", listed_segments},
      {"snapshot_segments", segment_number},
      {"profile_segment_count", listed_segments},
      {"profile_segments", segment_number},
      {"spreadsheet_segment_count", listed_segments},
      {"spreadsheet_segments", segment_number},
      {"time_series_segment_count", listed_segments},
      {"time_series_segments", segment_number},
      {"withdrawal_output_segment_count", listed_segments},
      {"withdrawal_output_segments", segment_number},
      {"aux_output_segment_count", listed_segments},
      {"aux_output_segments", segment_number},
      {"snapshot_dates", julian_day},
      {"snapshot_frequencies", interval_days},
      {"screen_dates", julian_day},
      {"screen_frequencies", interval_days},
      {"profile_dates", julian_day},
      {"profile_frequencies", interval_days},
      {"spreadsheet_dates", julian_day},
      {"spreadsheet_frequencies", interval_days},
      {"vector_dates", julian_day},
      {"vector_frequencies", interval_days},
      {"contour_dates", julian_day},
      {"contour_frequencies", interval_days},
      {"kinetic_flux_dates", julian_day},
      {"kinetic_flux_frequencies", interval_days},
      {"time_series_dates", julian_day},
      {"time_series_frequencies", interval_days},
      {"withdrawal_output_dates", julian_day},
      {"withdrawal_output_frequencies", interval_days},
      {"restart_dates", julian_day},
      {"restart_frequencies", interval_days},
      {"aux_output_dates", julian_day},
      {"aux_output_frequencies", interval_days},
      {"time_series_depths", depth_m},
  });
  return table;
}

namespace {

constexpr int ancillary_free_lines = 16;

/// The cards of one kind of output: a control card, then cards of dates, frequencies and segments.
/// Each holds a line or a list for every schedule of the kind: one for each waterbody, or one for
/// the whole run.
class ScheduleCards {
 public:
  /// The names of the cards begin with `title`, and those of their fields with `prefix`.
  ScheduleCards(CardReader& cards, const Model& model, std::string title, std::string prefix)
      : cards_(cards), model_(model), title_(std::move(title)), prefix_(std::move(prefix)) {}

  /// The first two fields of a line of the control card.
  Row control(Row row, std::string_view switch_name, OutputSchedule& schedule) {
    Entry& entry = entries_.emplace_back(Entry{.schedule = &schedule});
    row.word(switch_name, schedule.on)
        .count(prefix_ + "_date_count", entry.date_count, "max_output_dates",
               model_.dimensions.max_output_dates);
    if (entry.date_count == 0) schedule.frequency_places.push_back(row.place());
    return row;
  }

  /// The third field of that line, for the kinds that list segments.
  Row segment_count(Row row, std::vector<int>& segments) {
    entries_.back().segments = &segments;
    return row.count(prefix_ + "_segment_count", entries_.back().segment_count);
  }

  /// The same, for the kinds whose list is no longer than the grid.
  Row column_count(Row row, std::vector<int>& segments) {
    entries_.back().segments = &segments;
    return row.count(prefix_ + "_segment_count", entries_.back().segment_count, "segment_count",
                     model_.dimensions.segment_count);
  }

  void read_dates_and_frequencies() {
    read_dated_lists("dates", [&](Row row, OutputSchedule& schedule) {
      row.real(prefix_ + "_dates", schedule.dates.push_back(0));
    });
    read_dated_lists("frequencies", [&](Row row, OutputSchedule& schedule) {
      row.real(prefix_ + "_frequencies", schedule.frequencies.push_back(0));
      schedule.frequency_places.push_back(row.place());
    });
  }

  /// A listed segment has to belong to a branch if `used`(number of the schedule) holds in the end.
  void read_segments(const std::function<bool(int)>& used) {
    cards_.heading(title_ + " segments");
    int number = 0;
    for (const Entry& entry : entries_) {
      ++number;
      cards_.fields(cards_.next_row(), one_to(entry.segment_count), [&](Row row, int /*place*/) {
        int& segment = entry.segments->emplace_back();
        row.integer(prefix_ + "_segments", segment);
        if (in_grid(segment)) return;
        row.require_later([used, number] { return !used(number); }, "lies in no branch");
      });
    }
  }

  /// The same, for a list that only its own output uses.
  void read_segments() {
    read_segments([entries = entries_](int number) { return entries[number - 1].schedule->on; });
  }

 private:
  struct Entry {
    OutputSchedule* schedule = nullptr;
    int date_count = 0;
    std::vector<int>* segments = nullptr;
    int segment_count = 0;
  };

  bool in_grid(int segment) const {
    return std::ranges::any_of(model_.branches, [segment](const Branch& branch) {
      return branch.all_segments_and_boundaries().contains(segment);
    });
  }

  /// A card in which `read(row, schedule)` reads a field for every date of every schedule.
  void read_dated_lists(const std::string& what,
                        const std::function<void(Row, OutputSchedule&)>& read) {
    cards_.heading(title_ + ' ' + what);
    for (const Entry& entry : entries_) {
      cards_.fields(cards_.next_row(), one_to(entry.date_count),
                    [&](Row row, int /*number*/) { read(row, *entry.schedule); });
    }
  }

  CardReader& cards_;
  const Model& model_;
  std::string title_;
  std::string prefix_;
  std::vector<Entry> entries_;
};

using OutputKind = WaterbodyOutput WaterbodyOutputs::*;

/// Reads up to the frequencies of a kind that prints a list of segments side by side.
ScheduleCards read_tabular_output(CardReader& cards, Model& model, const std::string& name,
                                  OutputKind kind) {
  ScheduleCards schedule(cards, model, name, name);
  cards.table(name + " output", model.waterbodies, [&](Row row, Waterbody& w) {
    WaterbodyOutput& output = w.outputs.*kind;
    schedule.column_count(schedule.control(row, name + "_switch", output), output.segments);
  });
  schedule.read_dates_and_frequencies();
  return schedule;
}

/// Reads a kind without segments; `read_control(schedule, row, outputs)` reads a waterbody's line.
void read_plain_output(CardReader& cards, Model& model, const std::string& title,
                       const std::string& prefix, auto read_control) {
  ScheduleCards schedule(cards, model, title, prefix);
  cards.table(title + " output", model.waterbodies,
              [&](Row row, Waterbody& w) { read_control(schedule, row, w.outputs); });
  schedule.read_dates_and_frequencies();
}

void read_waterbody_outputs(CardReader& cards, Model& model) {
  // The tables of kinetic fluxes print the segments of the snapshot.
  read_tabular_output(cards, model, "snapshot", &WaterbodyOutputs::snapshot)
      .read_segments([&model](int JW) {
        const WaterbodyOutputs& outputs = model.waterbodies(JW).outputs;
        return outputs.snapshot.on ||
               (outputs.kinetic_flux.on && model.options.constituents_active);
      });
  read_plain_output(cards, model, "screen", "screen",
                    [](ScheduleCards& schedule, Row row, WaterbodyOutputs& outputs) {
                      schedule.control(row, "screen_switch", outputs.screen);
                    });
  read_tabular_output(cards, model, "profile", &WaterbodyOutputs::profile).read_segments();
  read_tabular_output(cards, model, "spreadsheet", &WaterbodyOutputs::spreadsheet).read_segments();
  read_plain_output(cards, model, "vector", "vector",
                    [](ScheduleCards& schedule, Row row, WaterbodyOutputs& outputs) {
                      schedule.control(row, "vector_switch", outputs.vector);
                    });
  read_plain_output(cards, model, "contour", "contour",
                    [](ScheduleCards& schedule, Row row, WaterbodyOutputs& outputs) {
                      schedule.control(row, "contour_switch", outputs.contour)
                          .word("contour_point_layout_switch", outputs.contour_point_layout_on);
                    });
  read_plain_output(cards, model, "kinetic flux", "kinetic_flux",
                    [](ScheduleCards& schedule, Row row, WaterbodyOutputs& outputs) {
                      schedule.control(row, "kinetic_flux_word", outputs.kinetic_flux);
                    });
}

/// The cards of an output that belongs to the whole run and lists segments.
void read_run_output(CardReader& cards, const Model& model, const std::string& title,
                     const std::string& prefix, std::string_view switch_name,
                     OutputSchedule& output, std::vector<int>& segments) {
  ScheduleCards schedule(cards, model, title, prefix);
  const Row control = cards.single(title + " output");
  schedule.segment_count(schedule.control(control, switch_name, output), segments);
  schedule.read_dates_and_frequencies();
  schedule.read_segments();
}

void read_time_series_cards(CardReader& cards, Model& model) {
  GlobalOutputSchedules& outputs = model.outputs;
  read_run_output(cards, model, "time series", "time_series", "time_series_output_switch",
                  outputs.time_series, outputs.time_series_segments);

  const int layer_count = model.dimensions.layer_count;
  outputs.time_series_depths.resize(outputs.time_series_segments.size());
  cards.list("time series depths", outputs.time_series_depths, [&](Row row, double& depth) {
    row.real("time_series_depths", depth);
    const bool names_a_layer = -depth >= 1 && -depth < layer_count + 1;
    row.require(!outputs.time_series.on || depth >= 0 || names_a_layer,
                "a negative depth names a layer, and there is no such layer");
  });
}

void read_restart_cards(CardReader& cards, Model& model) {
  ScheduleCards schedule(cards, model, "restart", "restart");
  OutputSchedule& restart = model.outputs.restart;
  schedule.control(cards.single("restart"), "restart_output_switch", restart)
      .word("restart_input_switch", model.options.restart_input_on);
  schedule.read_dates_and_frequencies();
  // The names of restart files tell days apart down to the hundred-thousandth; files closer than
  // that share a name, and each replaces the one before. A frequency of 0, a file in every step,
  // is meant so.
  constexpr double finest_named_interval = 1e-5;  // [day]
  InputWarnings* const warnings = cards.warnings();
  if (!restart.on || warnings == nullptr) return;
  for (int n = 1; n <= restart.frequencies.size() && n <= restart.frequency_places.size(); ++n) {
    const double frequency = restart.frequencies(n);
    if (!(frequency > 0 && frequency < finest_named_interval)) continue;
    warnings->add(restart.frequency_places(n),
                  "restart files less than 0.00001 day apart share their names, and each replaces "
                  "the one before");
  }
}

}  // namespace

void read_output_cards(CardReader& cards, Model& model) {
  cards.matrix("hydrodynamic output", one_to(hydrodynamic_variable_count), model.waterbodies,
               [](Row row, int variable, Waterbody& w) {
                 row.word("snapshot_print_word", w.outputs.hydro_output_switch(variable));
               });
  read_waterbody_outputs(cards, model);
  read_time_series_cards(cards, model);
  read_run_output(cards, model, "outflow", "withdrawal_output", "withdrawal_output_switch",
                  model.outputs.withdrawal_output, model.outputs.withdrawal_output_segments);
  read_restart_cards(cards, model);
}

void read_ancillary_cards(CardReader& cards, Model& model) {
  GlobalOutputSchedules& outputs = model.outputs;
  cards.skip_lines(ancillary_free_lines);
  read_run_output(cards, model, "auxiliary", "aux_output", "aux_output_switch", outputs.aux_output,
                  outputs.aux_output_segments);
  cards.single("auxiliary file").file_name("aux_output_file_name", outputs.aux_output_file_name);
}

}  // namespace pelmaridon
