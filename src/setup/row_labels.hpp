#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/model.hpp"
#include "setup/card_reader.hpp"

namespace pelmaridon {

/// For each row of a table, from row 1, the labels that it may carry, in capitals.
using RowNames = std::vector<std::vector<std::string>>;

/// The labels of the constituent table of the control file.
RowNames constituent_labels(const Model& model);

/// The names of the name table up to their commas, as far as they fit in the label columns.
RowNames constituent_names(const Model& model);
RowNames derived_names(const Model& model);

/// Warns at the first row of `card` whose label is that of another row: a line is missing or extra
/// above it, and every row from there on is read for the wrong `what` ("constituent"). Labels of
/// the modeller's own choosing, and blank ones, are left alone.
void check_row_labels(const std::vector<RowLabel>& rows, std::string_view card,
                      const RowNames& names, std::string_view what, InputWarnings& warnings);

}  // namespace pelmaridon
