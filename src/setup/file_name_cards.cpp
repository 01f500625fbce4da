/*
 * Reads the cards that name the input and output files and stores each name in the item of the
 * model it belongs to. One prefix gives both titles, so "shade" yields the card "shade file" and
 * the field "shade_file_name", and member pointers choose which name of an item is filled. The
 * calls follow the order of the cards in the control file and cannot be swapped or dropped. The
 * waterbodies, branches, tributaries and switches must already be in the model, as they settle how
 * many lines are read and which output names are required.
 */
#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include "setup/control_cards.hpp"

namespace pelmaridon {
namespace {

constexpr std::string_view blank_name = "must name a file";

/// "branch inflow file" for the prefix "branch_inflow".
std::string card_name(std::string prefix) {
  // The prefix is taken by value, so the caller's copy keeps the underscores that the field name
  // needs.
  std::ranges::replace(prefix, '_', ' ');
  return prefix + " file";
}

/// A card with a line for each item, whose name goes to `name_of(item)`.
void read_names(CardReader& cards, const std::string& prefix, auto&& items, auto name_of) {
  cards.table(card_name(prefix), items,
              [&](Row row, auto& item) { row.input_file(prefix + "_file_name", name_of(item)); });
}

/// The three cards of one kind of inflow; `files_of(item)` gives an item's InflowFiles.
void read_inflow_names(CardReader& cards, const std::string& flow_prefix, const std::string& prefix,
                       auto&& items, auto files_of) {
  // The flow card may have a prefix of its own: tributaries use "tributary_inflow" for the flow,
  // but "tributary" for the other two, which gives "tributary temperature file".
  const auto read = [&](const std::string& card_prefix, std::string InflowFiles::*name) {
    // The auto& is needed: plain auto would return a copy of the string, and the name read would
    // be lost with it.
    read_names(
        cards, card_prefix, items, [&](auto& item) -> auto& { return files_of(item).*name; });
  };
  read(flow_prefix, &InflowFiles::flow_file_name);
  read(prefix + "_temperature", &InflowFiles::temperature_file_name);
  read(prefix + "_concentration", &InflowFiles::concentration_file_name);
}

void read_head_names(CardReader& cards, const std::string& prefix, List<Branch>& branches,
                     BranchEnd Branch::*end) {
  // The expression b.*end.*name groups from the left: first the end of the branch, then the name
  // within that end.
  const auto read = [&](const std::string& suffix, std::string BranchEnd::*name) {
    read_names(
        cards, prefix + suffix, branches, [&](Branch & b) -> auto& { return b.*end.*name; });
  };
  read("_elevation", &BranchEnd::elevation_file_name);
  read("_temperature", &BranchEnd::temperature_file_name);
  read("_concentration", &BranchEnd::concentration_file_name);
}

void read_waterbody_input_names(CardReader& cards, List<Waterbody>& waterbodies,
                                const Directory& directory) {
  cards.table("geometry file", waterbodies, [&](Row row, Waterbody& w) {
    std::string& name = w.files.geometry_file_name;
    // Emptiness is tested before existence, so that a blank line is blamed as blank and not as a
    // file that is missing.
    row.file_name("geometry_file_name", name)
        .require(!name.empty(), blank_name)
        .require(directory.has_input(name), "the file does not exist");
    cards.notes().name_file(name, FileRole::input, "geometry file", row.place());
  });
  const auto read = [&](const std::string& prefix, std::string WaterbodyFileNames::*name) {
    read_names(
        cards, prefix, waterbodies, [&](Waterbody & w) -> auto& { return w.files.*name; });
  };
  read("meteorological", &WaterbodyFileNames::meteorological_file_name);
  read("light_extinction", &WaterbodyFileNames::light_extinction_file_name);
  read("vertical_profile", &WaterbodyFileNames::vertical_profile_file_name);
  read("longitudinal_profile", &WaterbodyFileNames::longitudinal_profile_file_name);
}

void read_boundary_names(CardReader& cards, Model& model) {
  List<Branch>& branches = model.branches;
  const auto read_branch_inflow = [&](const std::string& flow_prefix, const std::string& prefix,
                                      InflowFiles BranchBoundaryInputs::*files) {
    read_inflow_names(
        cards, flow_prefix, prefix, branches, [&](Branch & b) -> auto& { return b.inputs.*files; });
  };

  read_branch_inflow("branch_inflow", "branch_inflow", &BranchBoundaryInputs::inflow_files);
  read_names(
      cards, "branch_outflow", branches,
      [](Branch & b) -> auto& { return b.inputs.branch_outflow_file_name; });
  // Only the first tributary_count tributaries have a line on these cards. The mem_fn yields a
  // reference to the files of the tributary itself, so the names land in the model.
  read_inflow_names(cards, "tributary_inflow", "tributary",
                    model.tributaries.first(model.dimensions.tributary_count),
                    std::mem_fn(&Tributary::files));
  read_branch_inflow("distributed_tributary_inflow", "distributed_tributary",
                     &BranchBoundaryInputs::distributed_tributary_files);
  read_branch_inflow("precipitation", "precipitation", &BranchBoundaryInputs::precipitation_files);
  read_head_names(cards, "upstream_head", branches, &Branch::upstream);
  read_head_names(cards, "downstream_head", branches, &Branch::downstream);
}

void read_output_names(CardReader& cards, Model& model) {
  // Shared by the six cards read below, so a clash is found between two kinds of output as well as
  // between two waterbodies.
  std::map<std::string, std::string> taken;  ///< each name, and where it was given first
  const auto read = [&](const std::string& prefix, WaterbodyOutput WaterbodyOutputs::*kind) {
    // There are kinetic fluxes only with water quality.
    const bool possible =
        kind != &WaterbodyOutputs::kinetic_flux || model.options.constituents_active;
    cards.table(card_name(prefix), model.waterbodies, [&](Row row, Waterbody& w) {
      WaterbodyOutput& output = w.outputs.*kind;
      // The name is read before the test that may return, so an output that is off still keeps its
      // name, yet may leave it blank or repeat another.
      row.output_file(prefix + "_file_name", output.file_name);
      if (!possible || !output.on) return;
      row.require(!output.file_name.empty(), blank_name);
      const Place here = row.place();
      // try_emplace leaves an earlier entry as it is. If a profile repeats the name of a snapshot,
      // added is false and first still points to the place of the snapshot, which the message then
      // quotes.
      const auto [first, added] =
          taken.try_emplace(output.file_name, "card \"" + card_name(prefix) + "\", " + here.file +
                                                  " line " + std::to_string(here.line));
      row.require(added, "another output has the same name (" + first->second + ")");
    });
  };
  read("snapshot", &WaterbodyOutputs::snapshot);
  read("profile", &WaterbodyOutputs::profile);
  read("vector_plot", &WaterbodyOutputs::vector);
  read("contour", &WaterbodyOutputs::contour);
  read("spreadsheet", &WaterbodyOutputs::spreadsheet);
  read("kinetic_flux", &WaterbodyOutputs::kinetic_flux);
  cards.single("time series file")
      .output_file("time_series_file_name", model.outputs.time_series_file_name);
  // Nothing is kept from this card, but it has its place in the order and must be passed over.
  cards.single("unused file");
}

}  // namespace

void read_file_name_cards(CardReader& cards, Model& model, const Directory& directory) {
  // Comes before the first card is read, because the cards from here on hold file names.
  cards.expect_name_lines();
  const auto read_input = [&cards](const std::string& prefix, std::string& name) {
    cards.single(card_name(prefix)).input_file(prefix + "_file_name", name);
  };
  InputFileNames& files = model.files;
  // A run that does not restart reads no restart file, so the name is no input of it.
  if (model.options.restart_input_on) {
    read_input("restart", files.restart_file_name);
  } else {
    // The card is read in either case, which keeps the following ones in step; here the name is
    // stored as plain text.
    cards.single(card_name("restart")).text("restart_file_name", files.restart_file_name);
  }
  read_input("withdrawal_flow", files.withdrawal_flow_file_name);
  read_input("gate", files.gate_file_name);
  read_input("wind_sheltering", files.wind_sheltering_file_name);
  read_input("shade", files.shade_file_name);
  read_waterbody_input_names(cards, model.waterbodies, directory);
  read_boundary_names(cards, model);
  read_output_names(cards, model);
}

}  // namespace pelmaridon
