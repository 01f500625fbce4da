#pragma once

#include "model/model.hpp"

namespace pelmaridon {

/// What sets the kinds of structure apart once their flow is known.
struct Passage {
  double intake_elevation = 0;          ///< [m]
  double reverse_intake_elevation = 0;  ///< at the downstream end [m]
  GasTransferCoefficients gas;
  int gas_segment = 0;   ///< whose air pressure acts on water that arrives as a tributary
  bool conduit = false;  ///< even from the side, it can feed the upstream end of a branch
  bool idle = false;     ///< it keeps its place among the outlets, but delivers nothing
};

/// Carries a structure's `flow` from one end to the other, so that the rest of the model sees only
/// what it knows: a withdrawal or an outlet where the water leaves, and a tributary or a joined
/// inflow where it arrives. Records the `intake`. `parcel` is room to work in.
void couple_structure(Model& model, HydraulicStructure& structure, Stream& parcel,
                      const Passage& passage);

}  // namespace pelmaridon
