#pragma once

#include "model/model.hpp"

namespace pelmaridon {

/// The branch in hand: where it lies, and which of its cells are active.
struct LoopCursors {
  int JW = 0;                            ///< waterbody
  int JB = 0;                            ///< branch
  int KT = 0;                            ///< surface layer
  int CUS = 0;                           ///< first active segment
  int DS = 0;                            ///< last segment
  int upstream_transport_segment = 0;    ///< `CUS`, or the boundary segment at a head
  int downstream_transport_segment = 0;  ///< `DS`, or the boundary segment at a head

  Range segments() const { return {CUS, DS}; }
  Range segments_and_boundaries() const { return {CUS - 1, DS + 1}; }

  /// The faces between two active segments, by the segment on their left.
  Range interior_faces() const { return {CUS, DS - 1}; }

  /// The segments that have a water level of their own, and the faces between them: those through
  /// which the momentum balance sets the flow.
  Range transport_segments() const {
    return {upstream_transport_segment, downstream_transport_segment};
  }
  Range transport_faces() const {
    return {upstream_transport_segment, downstream_transport_segment - 1};
  }
};

inline LoopCursors cursors_of_branch(const Model& model, int JB) {
  const Branch& branch = model.branches(JB);
  const int DS = branch.branch_downstream_segment;
  return {
      .JW = branch.waterbody,
      .JB = JB,
      .KT = model.waterbodies(branch.waterbody).waterbody_surface_layer,
      .CUS = branch.CUS,
      .DS = DS,
      .upstream_transport_segment = branch.upstream.head_boundary ? branch.CUS - 1 : branch.CUS,
      .downstream_transport_segment = branch.downstream.head_boundary ? DS + 1 : DS,
  };
}

/// The branches of some waterbodies, waterbody by waterbody. Results depend on this order.
class BranchWalk {
 public:
  BranchWalk(const Model& model, Range waterbodies) : model_(&model), waterbodies_(waterbodies) {
    enter_waterbody();
  }

  struct End {};
  BranchWalk begin() const { return *this; }
  static End end() { return {}; }
  bool operator==(End /*end*/) const { return waterbodies_.empty(); }

  LoopCursors operator*() const { return cursors_of_branch(*model_, branches_.first); }
  void operator++() {
    ++branches_.first;
    if (!branches_.empty()) return;
    ++waterbodies_.first;
    enter_waterbody();
  }

 private:
  void enter_waterbody() {
    for (; !waterbodies_.empty(); ++waterbodies_.first) {
      branches_ = model_->waterbodies(waterbodies_.first).branches();
      if (!branches_.empty()) return;
    }
  }

  const Model* model_;
  Range waterbodies_;
  Range branches_;
};

/// `for (const LoopCursors at : each_branch(model))`
inline BranchWalk each_branch(const Model& model) { return {model, model.waterbodies.numbers()}; }
inline BranchWalk each_branch(const Model& model, int JW) { return {model, {JW, JW}}; }

}  // namespace pelmaridon
