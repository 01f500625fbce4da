#pragma once

#include <string>
#include <string_view>

#include "model/model.hpp"
#include "support/text_reader.hpp"

namespace pelmaridon {

/// The length of a variable's name, which by custom reads "name, unit".
inline constexpr int output_name_width = 43;

/// Gives a constituent its name, and the short names and units that are cut from it.
void name_constituent(ConstituentLabels& labels, std::string_view name);

/// The same for a derived variable.
void name_derived_variable(OutputVariable& labels, std::string_view name);

/// Reads the names, print formats and scales of all variables. Only the formats that an output
/// will use have to be valid, so the output switches must be settled.
void read_name_table(TextReader& in, Model& model);

}  // namespace pelmaridon
