#pragma once

#include "model/model.hpp"
#include "output/snapshot/page.hpp"

namespace pelmaridon {

/// Adds the balances of water, heat and mass that waterbody JW keeps.
void add_balance_report(Page& page, const Model& model, int JW);

}  // namespace pelmaridon
