#pragma once

#include "model/model.hpp"

namespace pelmaridon {

/// Sets what follows from the geometry and the contents of the cells: plants, budgets, mixing and
/// air pressure. What a restart file has restored is kept. On a fresh start it can be run again
/// for a new geometry.
void take_start_values(Model& model);

}  // namespace pelmaridon
