#include "driver/step_rollback.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <iostream>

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

}  // namespace

void StepRollback::for_column_copies(Model& model, auto copy) {
  copy(model.hydro.U, SU_, 1, "U");
  copy(model.hydro.W, saved_vertical_velocity_, 1, "W");
  copy(model.turbulence.vertical_eddy_viscosity, saved_vertical_eddy_viscosity_, 1,
       "the vertical eddy viscosity");
  copy(model.turbulence.turbulence_state, turbulence_state_, turbulence_planes_, "the turbulence");
}

/// The columns lie one after the other, layer 1 first, and the planes of a field of planes one
/// after the other.
void StepRollback::copy_columns(const double* from, double* to, int planes) const {
  const std::size_t layers = static_cast<std::size_t>(SU_.extent(1));
  std::size_t start = 0;
  for (int plane = 0; plane < planes; ++plane) {
    for (const int copied : copied_layers_) {
      std::copy_n(from + start, copied, to + start);
      start += layers;
    }
  }
}

void StepRollback::check_uncopied(const double* live, const double* saved, int planes,
                                  std::string_view field) const {
  const int layers = SU_.extent(1);
  std::size_t start = 0;
  for (int plane = 1; plane <= planes; ++plane) {
    for (std::size_t column = 0; column < copied_layers_.size(); ++column, start += layers) {
      for (int K = copied_layers_[column] + 1; K <= layers; ++K) {
        const std::size_t at = start + static_cast<std::size_t>(K - 1);
        // Bit for bit, so that a zero that has changed its sign counts as changed.
        if (std::bit_cast<std::uint64_t>(live[at]) == std::bit_cast<std::uint64_t>(saved[at])) {
          continue;
        }
        std::cerr << "A step changed " << field << " in layer " << K << " of segment " << column + 1
                  << ", plane " << plane << ", under the layers that are saved with the step\n";
        std::abort();
      }
    }
  }
}

/// Within a branch, a step writes no deeper into a column than the bottom layers of its segment and
/// of the two beside it, and the faces and interfaces just under them. At the ends of a branch the
/// faces take the layers of whatever the branch meets, so those columns are copied whole. None of
/// this moves through the attempts at a step: the layers and segments change only after the last.
void StepRollback::widen_copied_columns(const Model& model) {
  const int layers = SU_.extent(1);
  const int segments = SU_.extent(2);
  const SegmentArray<int>& bottom = model.grid.segment_bottom_layer;
  const auto widen = [this](int I, int deepest) {
    int& copied = copied_layers_[static_cast<std::size_t>(I - 1)];
    copied = std::max(copied, deepest);
  };
  for (int I = 1; I <= segments; ++I) {
    int deepest = bottom(I);
    if (I > 1) deepest = std::max(deepest, bottom(I - 1));
    if (I < segments) deepest = std::max(deepest, bottom(I + 1));
    widen(I, std::clamp(deepest + 1, 1, layers));
  }
  for (const LoopCursors at : each_branch(model)) {
    for (const int I : {at.CUS - 1, at.CUS, at.DS, at.DS + 1}) widen(I, layers);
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
  turbulence_planes_ = changing_turbulence_planes(model);
  if (SU_.size() != model.hydro.U.size()) {
    for_column_copies(model, [](const auto& live, auto& saved, int, auto) { saved = live; });
    copied_layers_.assign(static_cast<std::size_t>(SU_.extent(2)), 0);
  }
  widen_copied_columns(model);
  for_column_copies(model, [this](const auto& live, auto& saved, int planes,
                                  [[maybe_unused]] std::string_view field) {
#ifdef PELMARIDON_CHECK_BOUNDS
    check_uncopied(live.data(), saved.data(), planes, field);
#endif
    copy_columns(live.data(), saved.data(), planes);
  });
  // Room for the most that there can be, so that each value goes in without a test.
  if (const std::size_t most = most_edge_values(model); edge_values_.size() < most) {
    edge_values_.resize(most);
  }
  double* next = edge_values_.data();
  for_edge_values(model, [&next](double value) { *next++ = value; });
}

void StepRollback::restore_step_state(Model& model) {
  for_whole_copies(model, [](auto& live, const auto& saved) { live = saved; });
  for_column_copies(model, [this](auto& live, const auto& saved, int planes,
                                  [[maybe_unused]] std::string_view field) {
#ifdef PELMARIDON_CHECK_BOUNDS
    check_uncopied(live.data(), saved.data(), planes, field);
#endif
    copy_columns(saved.data(), live.data(), planes);
  });
  auto next = edge_values_.cbegin();
  for_edge_values(model, [&next](double& value) { value = *next++; });
}

}  // namespace pelmaridon
