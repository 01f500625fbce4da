#pragma once

#include <string_view>
#include <vector>

#include "model/model.hpp"
#include "setup/setup_notes.hpp"
#include "support/directory.hpp"
#include "support/input_warnings.hpp"

namespace pelmaridon {

inline constexpr std::string_view control_file_name = "hm_con.npt";
inline constexpr std::string_view ancillary_control_file_name = "HM_con_anc.npt";
inline constexpr std::string_view name_table_file_name = "graph.npt";

/// Reads the control file, the ancillary control file if there is one, the bathymetry files and
/// the name table. In the model that it gives, words have become switches, rates are per second,
/// the lists of constituents and outputs are built, and everything knows its branch and waterbody.
/// Throws an InputError for a value that cannot be read or that the run could not survive.
Model read_model_setup(const Directory& directory);

/// The same, with the `notes` that help to explain a later failure.
Model read_model_setup(const Directory& directory, SetupNotes& notes);

/// The same, with the warnings of the input in `warnings`, where they remain should it fail.
Model read_model_setup(const Directory& directory, SetupNotes& notes, InputWarnings& warnings);

/// The same, with every input that the control file names, and the field that names it, in
/// `named_inputs`, where they remain should it fail: for a look at the names before the run
/// changes anything. Past a fault of the control file, where the cards can no longer be told
/// apart, the name columns of the lines from the fault on stand for them.
Model read_model_setup(const Directory& directory, SetupNotes& notes, InputWarnings& warnings,
                       std::vector<NamedInput>& named_inputs);

}  // namespace pelmaridon
