#pragma once

#include <string_view>
#include <vector>

#include "model/model.hpp"

namespace pelmaridon {

/// The state at the start of a step, as far as an attempt at the step changes it and the next
/// attempt would read it. An attempt that is taken back leaves no trace.
class StepRollback {
 public:
  /// Call it before the first attempt. It also sets `SZ`.
  void save(Model& model);

  void restore_step_state(Model& model);

  /// `U` at the start of the step; empty before the first.
  const PerCell& SU() const { return SU_; }

  /// `KTI` at the start of the step.
  const SegmentArray<int>& saved_surface_layer_index() const { return saved_surface_layer_index_; }

 private:
  /// Calls `copy`(live, saved) for each array or record that is kept whole.
  void for_whole_copies(Model& model, auto copy);

  /// Calls `copy`(live, saved, planes, name) for each field over the cells, of which only the upper
  /// layers of each column are copied, and only the first `planes` of its planes.
  void for_column_copies(Model& model, auto copy);

  /// Copies more layers, from the next step on, of the columns where a step now reaches deeper.
  void widen_copied_columns(const Model& model);

  /// Copies the layers of each column that a step can change, from `from` into `to`.
  void copy_columns(const double* from, double* to, int planes) const;

  /// Fails unless every value of `live` under the copied layers equals that of `saved`.
  void check_uncopied(const double* live, const double* saved, int planes,
                      std::string_view field) const;

  PerCell SU_;
  PerCell saved_vertical_velocity_;
  PerCell saved_vertical_eddy_viscosity_;
  PerCellAndGroup turbulence_state_;
  int turbulence_planes_ = 0;  ///< of `turbulence_state_` that hold the start of the step
  PerSegment shear_velocity_;
  PerSegment wall_roughness_;
  PerSegment friction_coefficient_;
  PerSegment ELWS_;
  PerSegment saved_surface_layer_width_;
  SegmentArray<int> saved_surface_layer_index_;
  SegmentFlowCheck flow_check_;
  std::vector<TurbulenceSettings> turbulence_settings_;
  std::vector<PipeSolverState> pipes_;
  std::vector<double> edge_values_;  ///< of the surface cells and the boundary segments
  /// How many layers of each column, from the first down, the copies take: never fewer than at an
  /// earlier step, so that whatever a step has ever changed is copied at every step after it.
  std::vector<int> copied_layers_;
};

}  // namespace pelmaridon
