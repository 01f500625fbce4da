#pragma once

// What the outlets of a model draw from their withdrawal zones. All of it reads `RHO`, which must
// be fresh (model/density_field.hpp).

#include "model/model.hpp"
#include "withdrawal/withdrawal_zone.hpp"

namespace pelmaridon {

/// How far the layers of a branch fall from the centre of a segment to its downstream face [m].
inline double half_segment_drop(const Branch& branch, double segment_length) {
  return 0.5 * branch.branch_slope_sine * segment_length;
}

/// Spreads `QWD` over the zone, in the withdrawal's own segment or the first active one: sets the
/// zone's limits, `QSW` and the release.
void withdrawal_zone_outflow(const Model& model, Withdrawal& withdrawal);

/// Spreads `QSTR` over the zone in the last segment of branch JB: adds to the branch's `QOUT`, and
/// to its `released_layer_flow` when the outlet lets water out, and sets the release.
WithdrawalZone structure_zone_outflow(Model& model, int JB, OutletStructure& outlet);

/// Marks a release as that of an outlet without flow.
void release_nothing(Release& release);

/// The temperature [deg C] that a withdrawal would release at its present flow if its centre line
/// stood at `elevation`; 0 without flow.
double estimate_withdrawal_zone_temperature(const Model& model, const Withdrawal& withdrawal,
                                            double elevation);

/// The same for an outlet at the end of branch JB.
double estimate_structure_zone_temperature(const Model& model, int JB,
                                           const OutletStructure& outlet, double elevation);

}  // namespace pelmaridon
