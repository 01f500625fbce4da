#pragma once

#include "model/model.hpp"
#include "output/snapshot/page.hpp"

namespace pelmaridon {

/// Adds what enters and leaves a waterbody in this step: inflows, outflows, rain, evaporation and
/// external heads. The tributaries and the withdrawals are those of the whole model.
void add_boundary_report(Page& page, const Model& model, const Waterbody& waterbody);

}  // namespace pelmaridon
