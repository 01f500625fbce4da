#pragma once

// Kinetic coefficients that leave a formula undefined. Control files carry blank lines for the
// processes that they do not simulate, so such a value is refused only where the run would use it.
// Each check is made right after the last of the fields that it concerns.

#include "model/rates_in_use.hpp"
#include "setup/card_reader.hpp"

namespace pelmaridon {

/// Its two points have to define a curve.
Row check_limb(Row row, const TemperatureLimb& limb, UseOfValue used);

Row check_temperature_coefficient(Row row, const GenericConstituentParameters& generic,
                                  int constituent);
Row check_temperature_coefficient(Row row, const CbodGroupParameters& cbod);
Row check_chlorophyll_ratio(Row row, const AlgalGroupParameters& algae);
Row check_organic_oxygen_ratio(Row row, const Waterbody& waterbody);
Row check_tissue_density(Row row, const MacrophyteParameters& plant, int group);
Row check_frontal_divisor(Row row, const MacrophyteParameters& plant, int group);

/// The limbs that the run needs of one group of a family: none if the group is not simulated.
using LimbsOfGroup = LimbsInUse (*)(const Model&, int group);
LimbsInUse algal_limbs(const Model& model, int group);
LimbsInUse epiphyton_limbs(const Model& model, int group);
LimbsInUse zooplankton_limbs(const Model& model, int group);
LimbsInUse macrophyte_limbs(const Model& model, int group);

}  // namespace pelmaridon
