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
namespace {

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

}  // namespace

Model read_model_setup(const Directory& directory) {
  SetupNotes unused;
  return read_model_setup(directory, unused);
}

Model read_model_setup(const Directory& directory, SetupNotes& notes) {
  InputWarnings warnings;
  Model model = read_model_setup(directory, notes, warnings);
  model.warnings.input.append(warnings);
  return model;
}

Model read_model_setup(const Directory& directory, SetupNotes& notes, InputWarnings& warnings) {
  const auto open = [&](std::string_view name) {
    TextReader file(directory, name);
    file.warn_to(&warnings);
    return file;
  };
  CardReader control(open(control_file_name));
  Model model = read_control_file(control, directory);
  notes = control.notes();
  if (directory.has_input(ancillary_control_file_name)) {
    CardReader cards(open(ancillary_control_file_name));
    read_ancillary_cards(cards, model);
    cards.finish();
  }
  for (const int JW : model.waterbodies.numbers()) {
    TextReader bathymetry = open(model.waterbodies(JW).files.geometry_file_name);
    read_bathymetry(bathymetry, model, JW, notes);
  }
  derive_settings(model);
  control.check_used_values(model);

  TextReader name_table = open(name_table_file_name);
  read_name_table(name_table, model);
  check_row_labels(control.row_labels(), "constituents", constituent_names(model), "constituent",
                   warnings);
  check_row_labels(control.row_labels(), "derived output", derived_names(model), "derived variable",
                   warnings);
  return model;
}

std::vector<NamedInput> read_input_names(const Directory& directory) {
  CardReader control(TextReader(directory, control_file_name));
  int fault_line = 0;
  try {
    read_control_file(control, directory);
    return control.notes().named_inputs();
  } catch (const InputError& error) {
    fault_line = error.place().line;
  } catch (const std::exception&) {
    // A fault without a line: every line is looked at.
  }
  std::vector<NamedInput> inputs = control.notes().named_inputs();
  try {
    TextReader lines(directory, control_file_name);
    for (int line = 1; !lines.at_end(); ++line) {
      lines.next_line("");
      if (line < fault_line) continue;
      lines.tab(CardReader::label_width + 1);
      const std::string name = lines.text("", CardReader::text_width);
      if (!trim(name).empty()) inputs.push_back({.name = name, .place = lines.place()});
    }
  } catch (const std::exception&) {
    // A line that cannot be read ends the look; the set-up reports it.
  }
  return inputs;
}

}  // namespace pelmaridon
