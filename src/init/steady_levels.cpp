/*
 * Turns steady through-flows into water levels, from the uniform depth of each sloping branch to
 * the effects of what lies downstream. Levels are first set by Manning's law, then raised where a
 * junction, spillway or gate holds the water back, and side channels are drawn between their
 * finished heads at the end. All steps share ELWS, and the raising steps only ever lift it, so
 * their order decides which levels a later step sees. Flat branches that are not side channels
 * keep the levels they had.
 */
#include "init/steady_levels.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "init/normal_depth.hpp"
#include "support/record.hpp"

namespace pelmaridon {
namespace {

/// The branch into whose side an internal head opens; 0 at the first or last segment of one.
int side_opened(const Model& model, const BranchEnd& end) {
  const auto [US, DS] = model.branches(end.head_branch).all_segments();
  return US < end.head_segment && end.head_segment < DS ? end.head_branch : 0;
}

bool is_side_channel(const Model& model, const Branch& branch) {
  return branch.upstream.internal_head && branch.downstream.internal_head &&
         side_opened(model, branch.upstream) == side_opened(model, branch.downstream);
}

/// No segment stands lower than the one downstream of it.
void spread_backwater(PerSegment& ELWS, const LoopCursors& at) {
  // It runs upstream because each segment needs the final level of the one below: 12, 10, 11
  // becomes 12, 11, 11, and a rise at the end reaches as far up as it stands above the water
  // there.
  for (const int I : at.interior_faces().reversed()) ELWS(I) = std::max(ELWS(I), ELWS(I + 1));
}

// A level below the present one changes nothing, so after several calls the highest demand stands.
void raise_end(PerSegment& ELWS, const LoopCursors& at, double level) {
  ELWS(at.DS) = std::max(ELWS(at.DS), level);
  spread_backwater(ELWS, at);
}

void set_normal_depths(Model& model, const LoopCursors& at, const PerSegment& qssi) {
  const Grid& grid = model.grid;
  for (const int I : at.segments()) {
    if (const std::optional<double> depth = manning_depth(model, at, I, qssi(I))) {
      // The top of the layer under the bottom one is the bed, from which the depth is counted.
      model.surface.ELWS(I) =
          *depth + grid.layer_top_elevation(grid.segment_bottom_layer(I) + 1, I);
    } else {
      Record line;
      line.text("No steady depth carries the flow ").fixed(qssi(I), 0, 3);
      line.text(" through segment ").integer(I).text("; its initial water surface is kept");
      model.warnings.write_in_full(line.str());
    }
  }
  // Normal depths are found segment by segment and may leave a dip, for instance above a narrow
  // reach; this fills it.
  spread_backwater(model.surface.ELWS, at);
}

/// The law of free flow through a gate at its present opening; none when it is closed or when its
/// flow does not depend on the level in a known way.
std::optional<WeirLaw> free_flow_law(const Gate& gate) {
  const OrificeLaw& orifice = gate.free_orifice;
  if (gate.gate_control == GateControl::sill_elevation) {
    return WeirLaw{orifice.coefficient, orifice.head_exponent};
  }
  if (gate.gate_control != GateControl::opening_b || gate.gate_opening <= 0) return std::nullopt;
  // The opening is constant here, so its power is folded into the coefficient: with coefficient 2,
  // opening 3 and opening exponent 1, the law becomes 6 times the head to its exponent.
  return WeirLaw{orifice.coefficient * std::pow(gate.gate_opening, orifice.opening_exponent),
                 orifice.head_exponent};
}

/// Each structure at the end of the branch holds the level at which it would pass the whole flow.
void back_up_behind_structures(Model& model, const LoopCursors& at, double flow) {
  PerSegment& ELWS = model.surface.ELWS;
  const auto back_up = [&](const HydraulicStructure& structure, double crest, WeirLaw law) {
    if (structure.upstream.segment != at.DS) return;
    if (model.grid.layer_top_elevation(2, at.DS) <= crest) return;
    // Inverts flow = coefficient * head ^ exponent. A flow of 16 with coefficient 2 and exponent
    // 1.5 needs a head of 8 ^ (2/3) = 4 m above the crest.
    double level = crest + std::pow(flow / law.coefficient, 1.0 / law.exponent);
    // A negative flow can give NaN here and a zero coefficient infinity; neither may reach ELWS.
    if (!std::isfinite(level) || level <= ELWS(at.DS)) return;
    if (const StructureEnd& tail = structure.downstream; tail.in_model()) {
      // The pool above the structure stands no lower than the water it spills into.
      level = std::max(level, ELWS(model.branches(tail.branch).wet_segment(tail.segment)));
    }
    raise_end(ELWS, at, level);
  };

  for (const Spillway& spillway : model.structures.spillways) {
    back_up(spillway, spillway.spillway_crest_elevation, spillway.free);
  }
  for (const Gate& gate : model.structures.gates) {
    if (const auto law = free_flow_law(gate)) back_up(gate, gate.gate_sill_elevation, *law);
  }
}

void interpolate_between_heads(Model& model, const Branch& branch) {
  PerSegment& ELWS = model.surface.ELWS;
  const PerSegment& length = model.grid.segment_length;
  const double upstream = ELWS(branch.upstream.current_head_segment);
  const double fall = upstream - ELWS(branch.downstream.current_head_segment);

  double total = 0;
  for (const int I : branch.active_segments()) total += length(I);
  double passed = 0;
  for (const int I : branch.active_segments()) {
    // Levels belong to segment middles, hence the half length. Between heads at 10 and 9 m, two
    // segments of equal length get 9.75 and 9.25 m.
    ELWS(I) = upstream - fall / total * (passed + 0.5 * length(I));
    passed += length(I);
  }
}

}  // namespace

bool flows_at_normal_depth(const Model& model, const Branch& branch) {
  // Side channels are excluded even when they slope, so no branch is treated in both ways.
  return branch.branch_slope > 0 && !is_side_channel(model, branch);
}

bool steady_start_sets_levels(const Model& model, const Branch& branch) {
  return flows_at_normal_depth(model, branch) || is_side_channel(model, branch);
}

void initial_water_level(Model& model, const PerSegment& qssi) {
  std::vector<LoopCursors> rivers;
  for (const LoopCursors at : each_branch(model)) {
    if (flows_at_normal_depth(model, model.branches(at.JB))) rivers.push_back(at);
  }

  PerSegment& ELWS = model.surface.ELWS;
  for (const LoopCursors& at : rivers) set_normal_depths(model, at, qssi);
  for (const LoopCursors& at : rivers) {
    const BranchEnd& mouth = model.branches(at.JB).downstream;
    if (mouth.internal_head) raise_end(ELWS, at, ELWS(mouth.current_head_segment));
  }
  for (const LoopCursors& at : rivers) {
    // Where the branch has outlet structures, its end keeps the level found so far.
    if (model.branches(at.JB).structure_count > 0) continue;
    back_up_behind_structures(model, at, qssi(at.DS));
  }
  // Last, because the heads of a side channel lie in other branches, whose levels must be settled
  // before they are read.
  for (const LoopCursors at : each_branch(model)) {
    const Branch& branch = model.branches(at.JB);
    if (is_side_channel(model, branch)) interpolate_between_heads(model, branch);
  }
}

}  // namespace pelmaridon
