/*
 * Turns the computed water surface into the levels that spillways, gates, pipes and pumps respond
 * to. Each end is first mapped to a wet segment of its branch; the level is then read at that
 * segment's centre or carried half a segment further to its face. A downstream end outside the
 * model takes the caller's tailwater.
 */
#include "boundary/structures/end_levels.hpp"

namespace pelmaridon {
namespace {

/// The level at that face of segment I which lies away from `neighbour`.
double level_at_far_face(const Model& model, int I, int neighbour) {
  // The slope is taken from the neighbour towards I, so one formula serves either end of a branch.
  // With lengths of 100 m and levels of 10.0 at the neighbour and 10.2 at I, it gives 10.3.
  const PerSegment& ELWS = model.surface.ELWS;
  const PerSegment& length = model.grid.segment_length;
  const double slope = (ELWS(I) - ELWS(neighbour)) / (0.5 * (length(neighbour) + length(I)));
  return ELWS(I) + slope * 0.5 * length(I);
}

double upstream_level(const Model& model, const HydraulicStructure& structure) {
  const Branch& branch = model.branches(structure.upstream.branch);
  const int I = branch.wet_segment(structure.upstream.segment);
  // The segment before the first active one follows the water only at an internal head.
  const bool slope_known = I > branch.CUS || branch.upstream.internal_head;
  return !structure.lateral && slope_known ? level_at_far_face(model, I, I - 1)
                                           : model.surface.ELWS(I);
}

double downstream_level(const Model& model, const StructureEnd& end) {
  const Branch& branch = model.branches(end.branch);
  const int I = branch.wet_segment(end.segment);
  // Tests the segment as given, not the wet one, so a dry first segment still counts as the head
  // of its branch.
  return end.segment == branch.branch_upstream_segment ? level_at_far_face(model, I, I + 1)
                                                       : model.surface.ELWS(I);
}

}  // namespace

EndLevels end_levels(const Model& model, const HydraulicStructure& structure,
                     double tailwater_outside) {
  const StructureEnd& downstream = structure.downstream;
  return {upstream_level(model, structure),
          downstream.in_model() ? downstream_level(model, downstream) : tailwater_outside};
}

double pump_control_level(const Model& model, const Pump& pump) {
  const Branch& branch = model.branches(pump.upstream.branch);
  const int I = branch.wet_segment(pump.upstream.segment);
  const int KT = model.waterbodies(branch.waterbody).waterbody_surface_layer;
  const double level =
      model.grid.layer_top_elevation(KT, I) - model.surface.Z(I) * branch.branch_slope_cosine;
  return pump.lateral ? level
                      : level - branch.branch_slope_sine * model.grid.segment_length(I) * 0.5;
}

}  // namespace pelmaridon
