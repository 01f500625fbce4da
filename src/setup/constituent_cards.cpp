/*
 * Reads the cards that say which constituents are simulated, what each waterbody prints of them,
 * their first concentrations and which of them the inflow files hold. One CardReader passes
 * through the cards in sequence, so the order of the calls has to be the order of the file.
 * Selections are gathered as lists of numbers, while conditions that rest on settings derived
 * later are passed on as predicates on the model. Once the matrices are read, their row labels are
 * compared with the constituent labels if warnings are collected.
 */
#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "model/kinetic_flux_names.hpp"
#include "setup/control_cards.hpp"
#include "setup/field_bounds.hpp"
#include "setup/row_labels.hpp"

namespace pelmaridon {

FieldTable constituent_card_ranges() {
  using namespace bounds;
  // The array is static, so its entries outlive the call and the returned table can refer to them.
  // The initial concentration has no fixed limits here: they depend on the family of the
  // constituent, hence the mark that it is checked later.
  static const auto table = std::to_array<FieldRange>({
      {"kinetics_update_interval", steps_between},
      {"initial_constituent_concentration",
       {.unit = " g/m3",
        .reason = "",
        .source = "as the concentrations of the series, by the family of the constituent",
        .words = "that of the family of its constituent"},
       /*checked_later=*/true},
  });
  return table;
}

namespace {

constexpr int selectable_flux_count = 73;

/// The rows that begin with a name of their own continue without label columns.
constexpr Wrap unlabelled{.indent = 0};

void read_simulated_constituents(CardReader& cards, Model& model) {
  // The file has one switch for limiting factors, but each algal group keeps its own copy.
  // `derive_group_switches` later clears the copy of a group that is not active.
  bool limiting_factors_on = false;
  // A reference, so that both the reading and the correction below reach the model.
  int& interval = model.time.kinetics_update_interval;
  cards.single("water quality")
      .word("water_quality_switch", model.options.constituents_active)
      .word("limiting_factor_switch", limiting_factors_on)
      .integer("kinetics_update_interval", interval);
  // Raises an interval of 0 or less to 1; an interval of 5 stays 5.
  interval = std::max(interval, 1);
  for (AlgalGroupParameters& algae : model.groups.algae) {
    algae.algal_limits_on = limiting_factors_on;
  }

  // The rows are read even when water quality is off, because the reader has to get past them to
  // reach the next card. The list is local, so in that case it is simply dropped and activates
  // nothing.
  std::vector<int> simulated;
  cards.table("constituents", model.labels.constituents.numbers(), [&](Row row, int constituent) {
    cards.note_row_label(constituent);
    row.label("constituent_label", model.labels.constituents(constituent).label)
        .selection("constituent_on_switch", simulated, constituent);
  });
  if (model.options.constituents_active) activate_constituents(model, std::move(simulated));
}

void read_derived_and_flux_outputs(CardReader& cards, Model& model) {
  OutputLabels& labels = model.labels;
  cards.table("derived output", labels.derived.numbers(), [&](Row first, int variable) {
    // The variable is fixed by the row and the waterbody is supplied by `cards.fields`, so this
    // one reader serves the whole matrix.
    const auto read = [variable](Row row, Waterbody& w) {
      row.word("derived_output_word", w.outputs.derived_output_switch(variable),
               w.outputs.derived_output_word(variable));
    };
    cards.note_row_label(variable);
    first.label("derived_label", labels.derived(variable).label);
    cards.fields(first, model.waterbodies, read, unlabelled);
  });

  cards.table("flux selection", one_to(selectable_flux_count), [&](Row first, int number) {
    const auto read = [number](Row row, Waterbody& w) {
      // The list belongs to the waterbody and receives the number of the row.
      // `derive_output_lists` may later append the CO2 gas exchange to it.
      row.selection("flux_output_word", w.outputs.kinetic_flux_output_list, number);
    };
    first.label("kinetic_flux_short_name", labels.kinetic_flux_short_name(number));
    cards.fields(first, model.waterbodies, read, unlabelled);
  });
  // Set after the loop, so that no name read from the card can replace it.
  labels.kinetic_flux_short_name(flux::co2_gas_exchange) = " CO2GASX";
}

/// Water that enters without oxygen lowers it where it enters. A file may leave out any other
/// constituent on purpose, as an inflow need not carry it, but every natural water holds oxygen.
constexpr std::string_view brings_no_oxygen =
    "is not \"      ON\", so this inflow brings water without dissolved oxygen, which is simulated";

// `oxygen_active` is derived from the active constituents in `derive_constituent_switches`. The
// function is therefore called from the warning conditions, which receive the model, and not while
// the rows are read.
bool oxygen_simulated(const Model& model) {
  return model.options.constituents_active && model.options.oxygen_active;
}

/// Whether water enters the branch through one of its inflows.
using BranchInflowFlows = bool (*)(const Model&, const Branch&);

// A branch whose upstream end is joined gets no inflow from a file there, even if it has a flow
// boundary. Switching off the flows of its waterbody silences it as well.
bool enters_upstream(const Model& model, const Branch& branch) {
  return branch.upstream.flow_boundary && !branch.branch_upstream_joined &&
         !model.waterbodies(branch.waterbody).flows_off;
}

bool enters_along(const Model& model, const Branch& branch) {
  return branch.inputs.distributed_tributary_on && !model.waterbodies(branch.waterbody).flows_off;
}

// The precipitation switch belongs to the waterbody, so its branches all get the same answer.
bool falls_as_rain(const Model& model, const Branch& branch) {
  const Waterbody& waterbody = model.waterbodies(branch.waterbody);
  return waterbody.precipitation_on && !waterbody.flows_off;
}

/// Which constituents the concentration files of the inflows hold.
void read_inflow_constituents(CardReader& cards, Model& model) {
  const Range constituents = one_to(model.layout.constituent_count);
  const int oxygen = model.layout.dissolved_oxygen_index;
  // The three cards of the branches differ only in the member that holds the files and in the test
  // for entering water. Both are parameters, which keeps the handling of oxygen the same for them.
  const auto of_branches = [&](std::string_view card, std::string_view name,
                               InflowFiles BranchBoundaryInputs::*files, BranchInflowFlows flows) {
    cards.matrix(card, constituents, model.branches.numbers(),
                 [&](Row row, int constituent, int JB) {
                   InflowFiles& inflow = model.branches(JB).inputs.*files;
                   std::vector<int>& list = inflow.constituent_list;
                   row.selection(name, list, constituent);
                   // Rows come in ascending order and a selected number goes to the end of the
                   // list, so the last entry tells whether this very row was selected. If oxygen
                   // had number 12, the list {1, 4, 12} would mean yes and {1, 4} no. The test for
                   // an empty list has to come first, as `back()` on an empty vector is undefined.
                   if (constituent != oxygen || (!list.empty() && list.back() == oxygen)) return;
                   // Recorded whether or not water enters the branch, unlike the warning below,
                   // which depends on it.
                   inflow.missing_oxygen = {row.place(), std::string(brings_no_oxygen)};
                   row.warn_if(
                       [JB, flows](const Model& m) {
                         // The branch number and the function pointer are captured by value,
                         // because both are parameters of enclosing lambdas and a reference would
                         // dangle once those return. The branch is looked up again in the model
                         // that the condition is given.
                         return oxygen_simulated(m) && flows(m, m.branches(JB));
                       },
                       brings_no_oxygen);
                 });
  };

  of_branches("inflow constituents", "branch_inflow_constituent_word",
              &BranchBoundaryInputs::inflow_files, enters_upstream);
  const Range tributaries = one_to(model.dimensions.tributary_count);
  cards.matrix("tributary constituents", constituents, tributaries,
               [&](Row row, int constituent, int tributary) {
                 InflowFiles& inflow = model.tributaries(tributary).files;
                 std::vector<int>& list = inflow.constituent_list;
                 row.selection("tributary_constituent_word", list, constituent);
                 if (constituent != oxygen || (!list.empty() && list.back() == oxygen)) return;
                 inflow.missing_oxygen = {row.place(), std::string(brings_no_oxygen)};
                 row.warn_if(
                     [](const Model& m) {
                       // This test does not look for the waterbody that a tributary enters. One
                       // waterbody with its flows off is therefore enough to silence the warning
                       // for every tributary.
                       return oxygen_simulated(m) &&
                              !std::ranges::any_of(m.waterbodies, &Waterbody::flows_off);
                     },
                     brings_no_oxygen);
               });
  of_branches("distributed tributary constituents", "distributed_tributary_constituent_word",
              &BranchBoundaryInputs::distributed_tributary_files, enters_along);
  of_branches("precipitation constituents", "precipitation_constituent_word",
              &BranchBoundaryInputs::precipitation_files, falls_as_rain);
}

}  // namespace

void read_constituent_cards(CardReader& cards, Model& model) {
  read_simulated_constituents(cards, model);
  read_derived_and_flux_outputs(cards, model);

  const Range constituents = one_to(model.layout.constituent_count);
  cards.matrix("initial concentrations", constituents, model.waterbodies,
               [](Row row, int constituent, Waterbody& w) {
                 // The value is read for every constituent, and the predicate tells whether the
                 // run simulates it, which is known for certain only from the model's active list.
                 row.initial_value("initial_constituent_concentration",
                                   w.initial.initial_constituent_concentration(constituent),
                                   [constituent](const Model& m) {
                                     return m.constituents.is_active(constituent);
                                   });
               });
  cards.matrix("constituent output", constituents, model.waterbodies,
               [](Row row, int constituent, Waterbody& w) {
                 row.word("constituent_output_word",
                          w.outputs.constituent_output_switch(constituent),
                          w.outputs.constituent_output_word(constituent));
               });
  read_inflow_constituents(cards, model);

  // Checked at once, as a line too few here makes a later card fail.
  const RowNames labels = constituent_labels(model);
  // These names repeat the ones given to `cards.matrix` above and have to stay equal to them, as
  // they tell the label check which card it is looking at.
  for (const std::string_view card :
       {"initial concentrations", "constituent output", "inflow constituents",
        "tributary constituents", "distributed tributary constituents",
        "precipitation constituents"}) {
    // Without a place to collect warnings the label check is skipped altogether.
    if (cards.warnings() != nullptr) {
      check_row_labels(cards.row_labels(), card, labels, "constituent", *cards.warnings());
    }
  }
}

}  // namespace pelmaridon
