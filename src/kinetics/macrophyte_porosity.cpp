/*
 * Turns plant concentrations into narrower cells and into drag areas. Every narrowing starts from
 * the widths without plants and proceeds in a fixed order: widths in all branches, then boundary
 * widths and cell areas, then the budgets. The budgets compare the new areas with a copy taken
 * before the first width changed. A restart takes a shorter path, which leaves the budgets alone
 * and can put surface cells back as they were saved.
 */
#include "kinetics/macrophyte_porosity.hpp"

#include <algorithm>
#include <utility>

#include "model/boundary_widths.hpp"
#include "model/cell_geometry.hpp"
#include "support/record.hpp"

namespace pelmaridon {
namespace {

/// A cell keeps this share for the water however dense its plants grow [-].
constexpr double minimum_porosity = 0.01;

/// The sum over the waterbody's groups of `per_gram(group)` times their concentration in a cell.
template <class PerGram>
double sum_over_plants(const Model& model, int JW, int K, int I, PerGram per_gram) {
  const List<MacrophytePresence>& groups = model.waterbodies(JW).macrophytes;
  double sum = 0;
  for (const int group : groups.numbers()) {
    if (!groups(group).macrophyte_group_on) continue;
    const double concentration = model.macrophytes.macrophyte_concentration(K, I, group);
    // Skipping an absent group saves work and also avoids 0 times infinity, which is NaN, where a
    // tissue density is 0.
    if (concentration != 0) sum += concentration * per_gram(model.groups.macrophytes(group));
  }
  return sum;
}

/// [m3/g]
double tissue_volume(const MacrophyteParameters& plant) {
  return 1.0 / plant.macrophyte_tissue_density;
}

/// [m2/g]. The divisor may be 0 for a plant whose drag is never used.
double drag_area(const MacrophyteParameters& plant) {
  if (plant.macrophyte_frontal_divisor == 0) return 0;
  return plant.macrophyte_drag_coefficient * plant.macrophyte_frontal_factor /
         plant.macrophyte_frontal_divisor;
}

/// Layers borrowed from under the bed keep their token width.
void save_widths(Model& model, const LoopCursors& at) {
  CellGeometry& geometry = model.geometry;
  for (const int I : model.branches(at.JB).all_segments_and_boundaries()) {
    for (const int K : one_to(geometry.shape.layers)) {
      double& saved = geometry.saved_geometry_width(K, I);
      if (saved != lowered_bottom_width) saved = geometry.geometry_width(K, I);
    }
  }
}

/// A boundary segment takes its widths from another branch, so all must have been narrowed.
void follow_widths(Model& model) {
  for (const LoopCursors at : each_branch(model)) {
    // The boundary widths are fitted first, because the widths saved next include those of the
    // boundary segments.
    fit_boundary_widths(model, at);
    save_widths(model, at);
    derive_cell_areas(model, at);
  }
  ++model.grid.revision;
}

/// Adds the heat and mass of the water that the cells gained to what the branch began with.
void book_area_changes(Model& model, const LoopCursors& at, const PerCell& previous_area) {
  Branch& branch = model.branches(at.JB);
  const ConstituentState& constituents = model.constituents;
  for (const int I : at.segments()) {
    for (const int K : model.grid.wet_layers(at.KT, I)) {
      // Negative where plants have spread: from 100 to 95 m2 over a length of 200 m is -1000 m3,
      // which at 10 degrees lowers the initial energy by 10000.
      const double gain =
          (model.geometry.cell_area_1(K, I) - previous_area(K, I)) * model.grid.segment_length(I);
      branch.energies.branch_initial_energy += model.heat.T1(K, I) * gain;
      for (const int JC : constituents.active_constituent_list) {
        branch.masses.CMBRT(JC) += constituents.start_concentration(K, I, JC) * gain;
      }
    }
  }
}

}  // namespace

MacrophytePorosity::MacrophytePorosity(const Model& model)
    : macrophyte_cell_volume_(model.macrophytes.shape) {
  const GridShape shape = model.macrophytes.shape;
  for (const int I : one_to(shape.segments)) {
    for (const int K : one_to(shape.layers)) {
      // Stored once, so that the drag areas are based on the same volumes however far the cells
      // are narrowed later.
      macrophyte_cell_volume_(K, I) =
          model.geometry.layer_area(K, I) * model.grid.segment_length(I);
    }
  }
}

void MacrophytePorosity::start(Model& model) {
  if (!model.options.restart_input_on) return apply(model);
  if (!model.options.macrophytes_active) return;
  // The budgets of a restart file already allow for the plants.
  if (!model.macrophytes.restored) narrow_cells(model);
  // A copy, taken before `follow_widths` derives the cells anew, so that the restored widths are
  // still at hand below.
  const PerSegment restored_width = model.geometry.surface_layer_width;
  follow_widths(model);
  if (!model.geometry.restored_surface_area.empty()) {
    keep_restored_surface_cells(model, restored_width);
  }
}

void MacrophytePorosity::apply(Model& model) {
  if (!model.options.macrophytes_active) return;
  // Must be copied before `narrow_cells`; the booking at the end needs the old areas beside the
  // new ones.
  previous_area_ = model.geometry.cell_area_1;
  narrow_cells(model);
  follow_widths(model);
  for (const LoopCursors at : each_branch(model)) book_area_changes(model, at, previous_area_);
}

// Leaves the cell areas out of step with the widths until `follow_widths` has run, so the two
// belong together.
void MacrophytePorosity::narrow_cells(Model& model) {
  for (const LoopCursors at : each_branch(model)) {
    for (const int I : at.segments()) {
      narrow_column(model, at, I);
      update_drag_areas(model, at, I);
    }
  }
}

double MacrophytePorosity::unplanted_surface_volume(const Model& model, const LoopCursors& at,
                                                    int I) const {
  const Grid& grid = model.grid;
  // The surface cell may reach up through several layers. With KTI = 3 and KT = 5, layer 3 is
  // filled in part, and layers 4 and 5 count in full.
  const int KTI = std::min(model.surface.KTI(I), at.KT);
  const double wet_height = (model.surface.ELWS(I) - grid.layer_top_elevation(KTI + 1, I)) /
                            model.branches(at.JB).branch_slope_cosine;
  // A surface 1.5 m above the top of the next layer, at a slope cosine of 1, with a width of 20 m
  // and a length of 100 m, gives 3000 m3.
  double volume =
      wet_height * model.macrophytes.macrophyte_layer_width(KTI, I) * grid.segment_length(I);
  // Empty when KTI equals KT. The initial bottom layer bounds it, so that no layer under the
  // original bed is counted.
  for (const int K : Range{KTI + 1, std::min(at.KT, grid.initial_bottom_layer(I))}) {
    volume += macrophyte_cell_volume_(K, I);
  }
  return volume;
}

double MacrophytePorosity::porosity(Model& model, int JW, int K, int I) {
  // For example, 5000 g/m3 of plants with a tissue density of 1000000 g/m3 take 0.005 of the cell
  // and leave 0.995.
  const double open_share = 1.0 - sum_over_plants(model, JW, K, I, tissue_volume);
  if (open_share >= minimum_porosity) return open_share;

  // `exchange` raises the flag and returns its old value, so the warning is written the first time
  // and later cells are held at the floor silently.
  if (!std::exchange(model.statistics.porosity_floor_told, true)) {
    Record line;
    line.text("Macrophytes fill layer ").integer(K).text(" of segment ").integer(I);
    line.text(" at day ").fixed(model.time.JDAY, 0, 3);
    line.text("; porosity is held at ").fixed(minimum_porosity, 4, 2);
    model.warnings.write_in_full(line.str());
  }
  return minimum_porosity;
}

void MacrophytePorosity::narrow_column(Model& model, const LoopCursors& at, int I) {
  // The surface cell is one mixed cell, so all the layers that it spans share its porosity.
  for (const int K : model.grid.wet_layers(std::min(model.surface.KTI(I), at.KT), I)) {
    // Computed from the width without plants, not from the present one, so repeated calls do not
    // compound: 50 m at a porosity of 0.9 gives 45 m each time, never 40.5 m.
    model.geometry.geometry_width(K, I) = model.macrophytes.macrophyte_layer_width(K, I) *
                                          porosity(model, at.JW, std::max(K, at.KT), I);
  }
  extend_column_widths(model.geometry, model.grid, I);
}

void MacrophytePorosity::update_drag_areas(Model& model, const LoopCursors& at, int I) const {
  MacrophyteState& plants = model.macrophytes;
  // The surface cell is treated apart, since its volume follows the water level; the cells below
  // use the stored volumes. Square metres per gram times g/m3 times m3 leaves m2.
  plants.macrophyte_surface_drag_area(I) =
      sum_over_plants(model, at.JW, at.KT, I, drag_area) * unplanted_surface_volume(model, at, I);
  for (const int K : model.grid.wet_layers(at.KT + 1, I)) {
    plants.macrophyte_drag_area(K, I) =
        sum_over_plants(model, at.JW, K, I, drag_area) * macrophyte_cell_volume_(K, I);
  }
}

}  // namespace pelmaridon
