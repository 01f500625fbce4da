#pragma once

#include "model/model.hpp"

namespace pelmaridon {

/// Whether an output or an analysis will read the derived variables of the step in hand, whose
/// length is settled.
bool derived_variables_wanted(const Model& model);

}  // namespace pelmaridon
