#pragma once

#include "model/model.hpp"

namespace pelmaridon {

/// Whether the levels of a branch follow from the normal depth of its own flow: it falls, and is
/// not a side channel that leaves and rejoins one other branch.
bool flows_at_normal_depth(const Model& model, const Branch& branch);

/// Whether a steady start replaces the levels that the bathymetry gives the branch: those of a
/// branch at normal depth, and of a side channel, which falls evenly between its ends.
bool steady_start_sets_levels(const Model& model, const Branch& branch);

/// Replaces `ELWS` by the levels that carry the through-flows `qssi`: the normal depth, drowned by
/// the backwater of junctions, spillways and gates. Side channels fall evenly between their ends.
void initial_water_level(Model& model, const PerSegment& qssi);

}  // namespace pelmaridon
