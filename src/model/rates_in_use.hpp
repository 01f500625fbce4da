#pragma once

// Whether a run needs the temperature response of a process. One whose rate is 0, or whose
// substance is not simulated, does nothing whatever its curve holds. Nothing decays or respires
// unless oxygen is simulated.

#include "model/model.hpp"

namespace pelmaridon {

bool uses_nitrification(const Model& model, const Waterbody& waterbody);
/// In the water or, as the uptake of nitrate, in the bed.
bool uses_denitrification(const Model& model, const Waterbody& waterbody);
bool uses_organic_decay(const Model& model, const Waterbody& waterbody);
/// Of the first-order compartment, or as the zero-order oxygen demand.
bool uses_sediment_decay(const Model& model, const Waterbody& waterbody);
bool uses_cbod_decay(const Model& model, const CbodGroupParameters& group);

/// The sides of its curve that a living group needs, if it is simulated.
struct LimbsInUse {
  bool rising = false;
  bool falling = false;
};

LimbsInUse limbs_in_use(const Model& model, const ProducerParameters& group);
LimbsInUse limbs_in_use(const Model& model, const ZooplanktonParameters& group);
LimbsInUse limbs_in_use(const Model& model, const MacrophyteParameters& group);

}  // namespace pelmaridon
