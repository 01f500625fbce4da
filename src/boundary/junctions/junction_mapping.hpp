#pragma once

#include <utility>
#include <vector>

#include "boundary/junctions/junction.hpp"
#include "boundary/junctions/layer_overlap.hpp"
#include "model/loop_cursors.hpp"
#include "model/model.hpp"

namespace pelmaridon {

/// What passes between a branch end and the segment of another branch that it meets, the "far"
/// segment. Every call serves the branch `at`.
class JunctionMapping {
 public:
  explicit JunctionMapping(const Model& model);

  // What passed an internal head in the last step reaches the far segment in this one. Each call
  // serves both ends, within a waterbody or between two, and does nothing at other kinds of end.

  /// Adds the water to `cell_flow_source_sink` of the far segments.
  void exchange_head_volumes(Model& model, const LoopCursors& at);

  /// Adds its heat to `cell_heat_source_sink` there, and books heat and volume in the budgets of
  /// the far branches. Follows `exchange_head_volumes`.
  void exchange_head_heat(Model& model, const LoopCursors& at) const;

  /// Adds its load of every active constituent to `external_source_sink` there. Follows
  /// `exchange_head_volumes`.
  void exchange_head_constituents(Model& model, const LoopCursors& at) const;

  // For an end whose far segment lies in another waterbody, with other layers.

  /// Fills the boundary segment before `CUS` with the far segment's temperatures (`T1`, `T2`) and
  /// concentrations (all three fields).
  void map_upstream_head_constituents(Model& model, const LoopCursors& at);

  /// The same for the boundary segment after the last one.
  void map_downstream_head_constituents(Model& model, const LoopCursors& at);

  /// Sets `U` of the upstream face of a branch that continues another in line, so that it carries
  /// the flow of the far segment's downstream face.
  void map_upstream_head_surface(Model& model, const LoopCursors& at);

  /// Adds what side branches bring into the branch to `junction_momentum_longitudinal` and
  /// `junction_momentum_lateral`, and sets `additional_shear_term` from the latter.
  void add_junction_momentum(Model& model, const LoopCursors& at);

 private:
  /// Water that enters a layer of a far segment in another waterbody, and the cell of the branch
  /// whose temperature and concentrations it has.
  struct Crossing {
    int far_layer = 0;
    double flow = 0;  ///< negative when it leaves [m3/s]
    int K = 0;
    int I = 0;
  };

  /// A branch end that takes its level from a far segment and does not go on as one channel.
  struct InternalHead {
    Side side = Side::upstream;
    std::vector<Crossing> crossings;  ///< of this step
  };

  void map_head_flows(Model& model, const Junction& junction, std::vector<Crossing>& crossings);
  void map_boundary_cells(Model& model, const Junction& junction);
  void map_side_velocities(Model& model, const Junction& junction);

  List<std::vector<InternalHead>> heads_of_branch_;
  /// For each branch, the ends that meet it from the side: their branch numbers and sides.
  List<std::vector<std::pair<int, Side>>> ends_meeting_branch_;
  std::vector<LayerOverlap> slices_;  ///< scratch
};

}  // namespace pelmaridon
