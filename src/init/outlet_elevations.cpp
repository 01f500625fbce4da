/*
 * Compares the elevation of each outlet, withdrawal and structure with the top and bed of one
 * segment and adds a warning when it falls outside. Branch outlets are held against the last
 * segment of their branch, structures against their upstream segment. Nothing is corrected and the
 * run is not stopped here.
 */
#include "init/outlet_elevations.hpp"

#include <string>

#include "support/text.hpp"

namespace pelmaridon {
namespace {

/// Layer 1 never holds water, so the grid ends at the top of layer 2.
constexpr int top_wet_layer = 2;

std::string metres(double elevation) { return number_text(elevation) + " m"; }

void check(const Model& model, InputWarnings& warnings, const Place& place, double elevation,
           int I) {
  const Grid& grid = model.grid;
  // Segment numbers outside the grid are passed over without a warning, and this must come before
  // the lookups that use the number as an index.
  if (I < 1 || I > model.dimensions.segment_count) return;
  const double top = grid.layer_top_elevation(top_wet_layer, I);
  // The bed is the top of the layer just beneath the segment's lowest one, hence the + 1.
  const double bed = grid.layer_top_elevation(grid.segment_bottom_layer(I) + 1, I);
  const std::string where = "segment " + std::to_string(I);
  // Both limits themselves are accepted. With a bed at 210 m and a top at 240 m, 240 passes, while
  // 0 is reported as below the bed.
  if (elevation > top) {
    warnings.add(place,
                 "lies above the top of the grid at " + where + ", which is at " + metres(top));
  } else if (elevation < bed) {
    warnings.add(place, "lies below the bed of " + where + ", which is at " + metres(bed));
  }
}

}  // namespace

void warn_of_unreachable_elevations(Model& model) {
  InputWarnings& warnings = model.warnings.input;
  for (const Branch& branch : model.branches) {
    for (const OutletStructure& outlet : branch.outlets) {
      check(model, warnings, outlet.elevation_place, outlet.structure_elevation,
            branch.branch_downstream_segment);
    }
  }
  for (const Withdrawal& withdrawal : model.withdrawals.first(model.dimensions.withdrawal_count)) {
    check(model, warnings, withdrawal.elevation_place, withdrawal.withdrawal_elevation,
          withdrawal.IWD);
  }
  HydraulicStructures& structures = model.structures;
  for (const Spillway& spillway : structures.spillways) {
    check(model, warnings, spillway.elevation_place, spillway.spillway_crest_elevation,
          spillway.upstream.segment);
  }
  for (const Gate& gate : structures.gates) {
    // The series of such a gate gives its sill.
    if (gate.gate_control == GateControl::sill_elevation) continue;
    check(model, warnings, gate.elevation_place, gate.gate_sill_elevation, gate.upstream.segment);
  }
  for (const Pipe& pipe : structures.pipes) {
    // Only the upstream invert is compared; the pipe's other end plays no part here.
    check(model, warnings, pipe.elevation_place, pipe.pipe_upstream_invert, pipe.upstream.segment);
  }
  for (const Pump& pump : structures.pumps) {
    if (pump.pump_dynamic_on) continue;
    check(model, warnings, pump.elevation_place, pump.pump_centreline_elevation,
          pump.upstream.segment);
  }
}

}  // namespace pelmaridon
