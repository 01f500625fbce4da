#include "driver/step_rollback.hpp"

#include <algorithm>
#include <array>

#include "model/loop_cursors.hpp"

namespace pelmaridon {
namespace {

/// The fields of which an attempt changes the surface cells alone.
constexpr int surface_cell_fields = 7;

/// Calls `visit`(value), in a fixed order, for the few values that an attempt changes in arrays
/// that it otherwise leaves alone: the geometry of the surface cells, and what sets the density of
/// the boundary segments.
void for_edge_values(Model& model, auto visit) {
  CellGeometry& geometry = model.geometry;
  PerCellAndGroup& concentration = model.constituents.constituent_concentration;
  for (const LoopCursors at : each_branch(model)) {
    const std::array<PerCell*, surface_cell_fields> fields{&model.surface.H1,
                                                           &model.surface.BHR1,
                                                           &geometry.cell_area_1,
                                                           &geometry.cell_width,
                                                           &geometry.cell_volume,
                                                           &geometry.layer_centre_distance_1,
                                                           &geometry.right_face_layer_thickness};
    for (PerCell* field : fields) {
      for (const int I : at.segments_and_boundaries()) visit((*field)(at.KT, I));
    }
    for (const int I : {at.CUS - 1, at.DS + 1}) {
      for (const int K : model.grid.wet_layers(at.KT, I)) {
        visit(model.heat.T2(K, I));
        visit(concentration(K, I, ConstituentLayout::dissolved_solids_index));
        for (const int c : model.layout.suspended_solids) visit(concentration(K, I, c));
      }
    }
  }
}

/// The most values that `for_edge_values` can visit: a branch has at most a surface cell in each
/// segment, and its two boundary segments at most a cell in each layer.
std::size_t most_edge_values(const Model& model) {
  const GridShape shape = model.grid.shape;
  const int per_column = 2 + model.layout.suspended_solids.size();
  const int per_branch = surface_cell_fields * shape.segments + 2 * per_column * shape.layers;
  return static_cast<std::size_t>(model.branches.size()) * static_cast<std::size_t>(per_branch);
}

/// The planes of `turbulence_state` that an attempt may change: k and epsilon, and the third, which
/// only the closure with a wall function writes, while a waterbody uses it.
int changing_turbulence_planes(const Model& model) {
  const bool wall_function = std::ranges::any_of(model.waterbodies, [](const Waterbody& waterbody) {
    return waterbody.turbulence.eddy_viscosity_formula == EddyViscosityFormula::tke1;
  });
  return wall_function ? 3 : 2;
}

/// Copies the first `planes` planes of a field of planes into another of its shape.
void copy_planes(const PerCellAndGroup& from, PerCellAndGroup& to, int planes) {
  const std::size_t plane = from.size() / static_cast<std::size_t>(from.extent(3));
  std::copy_n(from.begin(), plane * static_cast<std::size_t>(planes), to.begin());
}

}  // namespace

void StepRollback::for_whole_copies(Model& model, auto copy) {
  copy(model.surface.Z, model.surface.SZ);
  copy(model.surface.ELWS, ELWS_);
  copy(model.surface.KTI, saved_surface_layer_index_);
  copy(model.geometry.surface_layer_width, saved_surface_layer_width_);
  copy(model.hydro.U, SU_);
  copy(model.hydro.W, saved_vertical_velocity_);
  copy(model.flow_check, flow_check_);
  copy(model.grid.friction_coefficient, friction_coefficient_);
  copy(model.turbulence.vertical_eddy_viscosity, saved_vertical_eddy_viscosity_);
  copy(model.turbulence.shear_velocity, shear_velocity_);
  copy(model.turbulence.segment_wall_roughness_parameter, wall_roughness_);

  // A wall function that fails hands its waterbody over to the plain closure.
  turbulence_settings_.resize(model.waterbodies.size());
  for (const int JW : model.waterbodies.numbers()) {
    copy(model.waterbodies(JW).turbulence, turbulence_settings_[JW - 1]);
  }

  List<Pipe>& pipes = model.structures.pipes;
  pipes_.resize(pipes.size());
  for (const int n : pipes.numbers()) copy(pipes(n).solver, pipes_[n - 1]);
}

void StepRollback::save(Model& model) {
  for_whole_copies(model, [](const auto& live, auto& saved) { saved = live; });
  const PerCellAndGroup& turbulence = model.turbulence.turbulence_state;
  if (turbulence_state_.size() != turbulence.size()) turbulence_state_ = turbulence;
  turbulence_planes_ = changing_turbulence_planes(model);
  copy_planes(turbulence, turbulence_state_, turbulence_planes_);
  // Room for the most that there can be, so that each value goes in without a test.
  if (const std::size_t most = most_edge_values(model); edge_values_.size() < most) {
    edge_values_.resize(most);
  }
  double* next = edge_values_.data();
  for_edge_values(model, [&next](double value) { *next++ = value; });
}

void StepRollback::restore_step_state(Model& model) {
  for_whole_copies(model, [](auto& live, const auto& saved) { live = saved; });
  copy_planes(turbulence_state_, model.turbulence.turbulence_state, turbulence_planes_);
  auto next = edge_values_.cbegin();
  for_edge_values(model, [&next](double& value) { value = *next++; });
}

}  // namespace pelmaridon
