#pragma once

// The stretches of the control file, in the order in which they stand. Each stores what its cards
// say and rejects what the run could not survive; what follows from several cards is left to
// `derive_settings`.

#include <vector>

#include "model/model.hpp"
#include "setup/card_reader.hpp"

namespace pelmaridon {

/// The title, the counts and the run-wide switches. Gives a model of that size.
Model read_dimension_cards(CardReader& cards);

/// The period of the run and the schedule of its time step.
void read_time_cards(CardReader& cards, Model& model);

/// The branches, the waterbodies and their physical options.
void read_waterbody_cards(CardReader& cards, Model& model);

/// Outlets, hydraulic structures, blocked cells, withdrawals and tributaries.
void read_structure_cards(CardReader& cards, Model& model);

/// What is written, and when.
void read_output_cards(CardReader& cards, Model& model);

/// Which constituents are simulated, printed and brought in, and their first values.
void read_constituent_cards(CardReader& cards, Model& model);

/// The coefficients of light extinction and of the groups of solids, plants and animals.
void read_group_cards(CardReader& cards, Model& model);

/// The coefficients of organic matter, nutrients, oxygen and sediments.
void read_process_cards(CardReader& cards, Model& model);

/// The names of the input and output files. The bathymetry files have to be in `directory`.
void read_file_name_cards(CardReader& cards, Model& model, const Directory& directory);

/// The whole of the ancillary control file, which asks for the auxiliary water-column output.
void read_ancillary_cards(CardReader& cards, Model& model);

// The ranges of the fields of each stretch, beside its cards.

FieldTable dimension_card_ranges();
FieldTable time_card_ranges();
FieldTable waterbody_card_ranges();
FieldTable structure_card_ranges();
FieldTable output_card_ranges();
FieldTable constituent_card_ranges();
FieldTable group_card_ranges();
FieldTable process_card_ranges();

/// Those of all stretches, in the order of the file; the ancillary control file shares them.
std::vector<FieldTable> control_file_ranges();

}  // namespace pelmaridon
