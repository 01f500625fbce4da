/*
 * Turns the segment numbers read from the cards into links between branches, waterbodies and
 * structures. link_topology first gives each branch its waterbody and settles its two ends, then
 * looks up the branches of the tributaries, withdrawals and structure ends. The order matters:
 * ends copy the waterbody number of the branch they meet, so those numbers must stand before an
 * end is linked.
 */
#include "setup/topology.hpp"

#include <cstdlib>

namespace pelmaridon {
namespace {

constexpr int external_head_code = -1;

/// Sets the kind of an end that meets another branch, a given level or nothing.
void link_end(const List<Branch>& branches, BranchEnd& end, bool joined) {
  // Code 0 or a join makes a flow boundary; any other code makes a head boundary, internal when
  // positive and external when -1. With code 23 and no join, the end is an internal head on
  // segment 23; with a join, the same 23 is a flow boundary.
  end.flow_boundary = joined || end.head_segment == 0;
  end.head_boundary = !end.flow_boundary;
  end.internal_head = end.head_boundary && end.head_segment > 0;
  end.external_head = end.head_segment == external_head_code;

  end.current_head_segment = end.head_segment;
  end.head_branch = branch_of_segment(branches, end.head_segment);
  if (end.head_branch != 0) end.head_waterbody = branches(end.head_branch).waterbody;
}

/// An upstream code that names the last segment of a branch joins the two when that branch
/// discharges into this one's first segment, or when the code is negative.
void find_upstream_join(List<Branch>& branches, int JB) {
  Branch& branch = branches(JB);
  const int code = branch.upstream.head_segment;
  const int segment = std::abs(code);
  const int feeding_branch = branch_of_segment(branches, segment);
  if (feeding_branch == 0) return;
  Branch& feeder = branches(feeding_branch);
  if (segment != feeder.branch_downstream_segment) return;

  branch.branch_upstream_joined_in_line =
      feeder.downstream.head_segment == branch.branch_upstream_segment;
  // Take code -14 and a feeder whose last segment is 14: the code is rewritten to 14, so that
  // link_end, which runs next, looks up a real segment, and the feeder learns which branch
  // receives its outflow.
  if (code < 0) {
    branch.branch_fed_by_branch_outflow = true;
    branch.upstream.head_segment = segment;
    feeder.outflow_receiving_branch = JB;
  }
  branch.branch_upstream_joined =
      branch.branch_upstream_joined_in_line || branch.branch_fed_by_branch_outflow;
}

void link_branches(Model& model) {
  List<Branch>& branches = model.branches;
  for (const int JW : model.waterbodies.numbers()) {
    for (const int JB : model.waterbodies(JW).branches()) branches(JB).waterbody = JW;
  }
  for (const int JB : branches.numbers()) {
    Branch& branch = branches(JB);
    branch.CUS = branch.branch_upstream_segment;
    find_upstream_join(branches, JB);
    link_end(branches, branch.upstream, branch.branch_upstream_joined);
    link_end(branches, branch.downstream, false);
  }
}

/// An end outside the model gets branch 1, so that its numbers are always safe as indices.
void link_structure_end(const List<Branch>& branches, StructureEnd& end) {
  end.branch = end.in_model() ? branch_of_segment(branches, end.segment) : 1;
  end.waterbody = end.in_model() ? branches(end.branch).waterbody : 1;
}

void link_structures(const List<Branch>& branches, auto& structures) {
  for (HydraulicStructure& structure : structures) {
    link_structure_end(branches, structure.upstream);
    link_structure_end(branches, structure.downstream);
  }
}

}  // namespace

// Counts on the first branch having the lowest segments and the last branch the highest;
// claim_branches holds the cards to that.
Range waterbody_segments(const Model& model, const Waterbody& waterbody) {
  return {model.branches(waterbody.waterbody_first_branch).all_segments_and_boundaries().first,
          model.branches(waterbody.waterbody_last_branch).all_segments_and_boundaries().last};
}

int waterbody_of_segment(const Model& model, int segment) {
  for (const int JW : model.waterbodies.numbers()) {
    if (waterbody_segments(model, model.waterbodies(JW)).contains(segment)) return JW;
  }
  return 0;
}

void link_topology(Model& model) {
  link_branches(model);

  const List<Branch>& branches = model.branches;
  for (Tributary& tributary : model.tributaries.first(model.dimensions.tributary_count)) {
    tributary.tributary_branch = branch_of_segment(branches, tributary.ITR);
  }
  for (Withdrawal& withdrawal : model.withdrawals.first(model.dimensions.withdrawal_count)) {
    withdrawal.withdrawal_branch = branch_of_segment(branches, withdrawal.IWD);
  }
  link_structures(branches, model.structures.spillways);
  link_structures(branches, model.structures.pumps);
  link_structures(branches, model.structures.pipes);
  link_structures(branches, model.structures.gates);
}

}  // namespace pelmaridon
