#pragma once

#include "kinetics/kinetics.hpp"

namespace pelmaridon {

/// Fills the derived variables, all but `TISS` and the carbonate system, from the concentrations at
/// the start of the step. Nothing in the run depends on them, so only a step whose values an output
/// or an analysis reads needs the call.
void compute_derived_constituents(Model& model, const Kinetics& kinetics);

}  // namespace pelmaridon
