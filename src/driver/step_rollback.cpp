#include "driver/step_rollback.hpp"

#include <algorithm>

#include "model/loop_cursors.hpp"

namespace pelmaridon {
namespace {

/// Calls `visit`(value), in a fixed order, for the few values that an attempt changes in arrays
/// that it otherwise leaves alone: the geometry of the surface cells, and what sets the density of
/// the boundary segments.
void for_edge_values(Model& model, auto visit) {
  CellGeometry& geometry = model.geometry;
  PerCellAndGroup& concentration = model.constituents.constituent_concentration;
  for (const LoopCursors at : each_branch(model)) {
    for (PerCell* field :
         {&model.surface.H1, &model.surface.BHR1, &geometry.cell_area_1, &geometry.cell_width,
          &geometry.cell_volume, &geometry.layer_centre_distance_1,
          &geometry.right_face_layer_thickness}) {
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

/// Copies the first `depths`(I) layers of every column of `from` into `to`, plane by plane. The
/// columns lie one after the other, layer 1 first.
template <class Field>
void copy_columns(const Field& from, Field& to, const std::vector<int>& depths) {
  const std::size_t layers = static_cast<std::size_t>(from.extent(1));
  const double* source = from.data();
  double* target = to.data();
  for (std::size_t column = 0; column < from.size() / layers; ++column) {
    const std::size_t start = column * layers;
    std::copy_n(source + start, depths[column % depths.size()], target + start);
  }
}

}  // namespace

void StepRollback::for_cell_fields(Model& model, auto copy) {
  copy(model.hydro.U, SU_);
  copy(model.hydro.W, saved_vertical_velocity_);
  copy(model.turbulence.vertical_eddy_viscosity, saved_vertical_eddy_viscosity_);
  copy(model.turbulence.turbulence_state, turbulence_state_);
}

/// A step reaches no deeper in a column than the bottom of its segment and its neighbours', and the
/// faces and interfaces one below; what lies deeper keeps the values of the first copy.
void StepRollback::find_column_depths(const Model& model) {
  const Grid& grid = model.grid;
  const int segments = grid.segment_bottom_layer.extent();
  const int layers = model.hydro.U.extent(1);
  column_depths_.assign(static_cast<std::size_t>(segments), layers);
  for (int I = 1; I <= segments; ++I) {
    int bottom = grid.segment_bottom_layer(I);
    if (I > 1) bottom = std::max(bottom, grid.segment_bottom_layer(I - 1));
    if (I < segments) bottom = std::max(bottom, grid.segment_bottom_layer(I + 1));
    column_depths_[static_cast<std::size_t>(I - 1)] = std::clamp(bottom + 1, 1, layers);
  }
}

void StepRollback::for_whole_copies(Model& model, auto copy) {
  copy(model.surface.Z, model.surface.SZ);
  copy(model.surface.ELWS, ELWS_);
  copy(model.surface.KTI, saved_surface_layer_index_);
  copy(model.geometry.surface_layer_width, saved_surface_layer_width_);
  copy(model.flow_check, flow_check_);
  copy(model.grid.friction_coefficient, friction_coefficient_);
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
  if (column_depths_.empty()) {
    find_column_depths(model);
    for_cell_fields(model, [](const auto& live, auto& saved) { saved = live; });
  } else {
    for_cell_fields(model, [this](const auto& live, auto& saved) {
      copy_columns(live, saved, column_depths_);
    });
  }
  edge_values_.clear();
  for_edge_values(model, [this](double value) { edge_values_.push_back(value); });
}

void StepRollback::restore_step_state(Model& model) {
  for_whole_copies(model, [](auto& live, const auto& saved) { live = saved; });
  for_cell_fields(
      model, [this](auto& live, const auto& saved) { copy_columns(saved, live, column_depths_); });
  auto next = edge_values_.cbegin();
  for_edge_values(model, [&next](double& value) { value = *next++; });
}

}  // namespace pelmaridon
