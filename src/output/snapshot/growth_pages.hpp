#pragma once

// The pages of a snapshot on rooted plants, and on what holds back the growth of all producers.

#include "model/model.hpp"
#include "output/snapshot/layer_tables.hpp"

namespace pelmaridon {

/// For each printed group of macrophytes: its concentration, then for each segment that of every
/// plant column and the factor that limits it.
void write_macrophyte_pages(LayerTables& tables, const Model& model, const Waterbody& waterbody);

/// For each printed group of algae, then of epiphyton: the factor that limits it in every cell.
void write_limiting_factor_pages(LayerTables& tables, const Model& model,
                                 const Waterbody& waterbody);

}  // namespace pelmaridon
