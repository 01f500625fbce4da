/*
 * Builds the whole model from the input files. The public overloads all end in read_setup, which
 * reads the control file, the ancillary file if present, the bathymetry of each waterbody and the
 * name table, in that order. Settings are derived once the numbers are in, and only then are
 * values checked that matter only if used.
 */
#include "setup/read_model_setup.hpp"

#include <exception>
#include <string>
#include <vector>

#include "setup/bathymetry.hpp"
#include "setup/control_cards.hpp"
#include "setup/derived_settings.hpp"
#include "setup/name_table.hpp"
#include "setup/row_labels.hpp"
#include "support/text.hpp"

namespace pelmaridon {

// Serves both control files. A new group of cards needs its table added here for its limits to
// reach the readers.
std::vector<FieldTable> control_file_ranges() {
  return {dimension_card_ranges(), time_card_ranges(),   waterbody_card_ranges(),
          structure_card_ranges(), output_card_ranges(), constituent_card_ranges(),
          group_card_ranges(),     process_card_ranges()};
}

namespace {

// The dimension cards create the model that the later readers fill, and each reader starts where
// the one before stopped.
Model read_control_file(CardReader& cards, const Directory& directory) {
  Model model = read_dimension_cards(cards);
  read_time_cards(cards, model);
  read_waterbody_cards(cards, model);
  read_structure_cards(cards, model);
  read_output_cards(cards, model);
  read_constituent_cards(cards, model);
  read_group_cards(cards, model);
  read_process_cards(cards, model);
  read_file_name_cards(cards, model, directory);
  cards.finish();
  return model;
}

/// Past a fault, where the cards can no longer be told apart, the name columns of the line in
/// hand and of every line after it stand for the names that the cards would have given.
void add_names_past_fault(TextReader& lines, std::vector<NamedInput>& inputs) {
  // Runs while another exception is being handled, so nothing may escape from here, or it would
  // replace the fault itself.
  try {
    if (lines.line_number() == 0) lines.next_line("");
    for (;;) {
      lines.tab(CardReader::label_width + 1);
      const std::string name = lines.text("", CardReader::text_width);
      if (!trim(name).empty()) inputs.push_back({.name = name, .place = lines.place()});
      // Tested after the name is taken, so that the last line counts too.
      if (lines.at_end()) return;
      lines.next_line("");
    }
  } catch (const std::exception&) {
    // A line that cannot be read ends the look; the set-up reports it.
  }
}

Model read_setup(const Directory& directory, SetupNotes& notes, InputWarnings& warnings,
                 std::vector<NamedInput>* named_inputs) {
  const auto open = [&](std::string_view name) {
    TextReader file(directory, name);
    file.warn_to(&warnings);
    return file;
  };
  CardReader control(open(control_file_name), control_file_ranges());
  // The lambda lets the model be initialised in one step while a fault is still caught. On a fault
  // `notes` stays as it was; only the named inputs are handed out.
  Model model = [&] {
    try {
      return read_control_file(control, directory);
    } catch (const std::exception&) {
      if (named_inputs != nullptr) {
        *named_inputs = control.notes().named_inputs();
        add_names_past_fault(control.reader(), *named_inputs);
      }
      throw;
    }
  }();
  // Assigned before read_bathymetry receives the same notes, since a later assignment would
  // overwrite them.
  notes = control.notes();
  if (named_inputs != nullptr) *named_inputs = notes.named_inputs();
  if (directory.has_input(ancillary_control_file_name)) {
    CardReader cards(open(ancillary_control_file_name), control_file_ranges());
    read_ancillary_cards(cards, model);
    cards.finish();
  }
  for (const int JW : model.waterbodies.numbers()) {
    TextReader bathymetry = open(model.waterbodies(JW).files.geometry_file_name);
    read_bathymetry(bathymetry, model, JW, notes);
  }
  derive_settings(model);
  // Has to follow derive_settings, as the conditions ask the completed model.
  control.check_used_values(model);

  TextReader name_table = open(name_table_file_name);
  read_name_table(name_table, model);
  check_row_labels(control.row_labels(), "constituents", constituent_names(model), "constituent",
                   warnings);
  check_row_labels(control.row_labels(), "derived output", derived_names(model), "derived variable",
                   warnings);
  return model;
}

}  // namespace

Model read_model_setup(const Directory& directory) {
  SetupNotes unused;
  return read_model_setup(directory, unused);
}

Model read_model_setup(const Directory& directory, SetupNotes& notes) {
  InputWarnings warnings;
  Model model = read_model_setup(directory, notes, warnings);
  // Reached only on success; if reading throws, these warnings are lost with the local variable.
  model.warnings.input.append(warnings);
  return model;
}

Model read_model_setup(const Directory& directory, SetupNotes& notes, InputWarnings& warnings) {
  return read_setup(directory, notes, warnings, nullptr);
}

Model read_model_setup(const Directory& directory, SetupNotes& notes, InputWarnings& warnings,
                       std::vector<NamedInput>& named_inputs) {
  return read_setup(directory, notes, warnings, &named_inputs);
}

}  // namespace pelmaridon
