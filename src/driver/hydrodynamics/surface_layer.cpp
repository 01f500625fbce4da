/*
 * Carries a newly solved surface into the geometry of layer KT: cells first, then the faces
 * between them, then elevations and the branch's change in volume. `Z` is measured downward from
 * the top of layer KT, and `KTI` is the layer that really holds the surface, which may lie above
 * or below KT. `update_surface_layer` serves each attempt at a step, while `accept_surface` reads
 * the `KTI` and `ELWS` it left and so has to come after it.
 */
#include "driver/hydrodynamics/surface_layer.hpp"

#include "model/cell_geometry.hpp"
#include "model/cross_section.hpp"
#include "support/record.hpp"

namespace pelmaridon {
namespace {

/// Where the surface has crossed into a layer of another width, the part of its movement beyond the
/// crossing is scaled so that the volume stays what it was.
void follow_stepped_sides(Model& model, const LoopCursors& at, int I) {
  const ConstColumn top = model.grid.layer_top_elevation.slice(I);
  const ConstColumn width = model.geometry.geometry_width.slice(I);
  const double cosine = model.branches(at.JB).branch_slope_cosine;
  double& Z = model.surface.Z(I);
  int& KTI = model.surface.KTI(I);

  const auto elevation = [&] { return top(at.KT) - cosine * Z; };
  const auto cross = [&](double crossing, int into) {
    const double drop = top(at.KT) - crossing;
    // The width ratio must use the old `KTI`, so that is changed last. With a cosine of 1, a
    // surface 0.4 above the top of KT that moves from a width of 10 into one of 20 has a drop of 0
    // and Z = -0.4, which becomes -0.2: 0.4 * 10 = 0.2 * 20. The factor is positive, so the
    // surface never falls back across the crossing.
    Z = (drop - (drop - cosine * Z) * (width(KTI) / width(into))) / cosine;
    KTI = into;
  };
  if (elevation() > top(KTI)) {
    while (KTI > 2 && elevation() > top(KTI)) cross(top(KTI), KTI - 1);
  } else {
    const int bottom = model.grid.segment_bottom_layer(I);
    while (KTI < bottom && elevation() < top(KTI + 1)) cross(top(KTI + 1), KTI + 1);
  }
}

void update_surface_faces(Model& model, const LoopCursors& at) {
  const PerCell& area = model.geometry.cell_area_1;
  PerCell& thickness = model.geometry.right_face_layer_thickness;
  PerCell& BHR1 = model.surface.BHR1;
  const int KT = at.KT;
  for (const int I : Range{at.CUS - 1, at.DS}) {
    BHR1(KT, I) = model.grid.at_right_face(I, area(KT, I), area(KT, I + 1));
    thickness(KT, I) = surface_face_thickness(model, KT, I);
  }
  // Interpolating here would read segment DS + 2, so the downstream boundary segment takes its own
  // area and thickness.
  BHR1(KT, at.DS + 1) = area(KT, at.DS + 1);
  thickness(KT, at.DS + 1) = model.surface.H1(KT, at.DS + 1);
}

double volume_change(const Model& model, const LoopCursors& at) {
  const CellGeometry& geometry = model.geometry;
  double change = 0;
  for (const int I : at.segments()) {
    // Only the surface cell changes its area during a step. Growing from 50 to 52 m2 over a length
    // of 500 m adds 1000 m3.
    change += (geometry.cell_area_1(at.KT, I) - geometry.cell_area_2(at.KT, I)) *
              model.grid.segment_length(I);
  }
  return change;
}

/// The first segment of the branch whose surface stands above the grid is told; the later ones,
/// in this and later attempts, are counted.
void warn_of_surface_above_grid(Model& model, const LoopCursors& at) {
  if (at.KT != 2) return;
  for (const int I : at.segments()) {
    if (!(model.surface.H1(2, I) > model.waterbodies(at.JW).waterbody_layer_height(2))) continue;
    Record warning;
    warning.text("Water surface is above the top of layer 2 in segment ").integer(I);
    warning.text(" at day ").fixed(model.time.JDAY, 0, 3);
    model.warnings.write_first_then_count("Water surface is above the top of layer 2",
                                          model.time.JDAY, warning.str());
    return;
  }
}

/// Plants take root on the bed of layer `KTI` when enough water covers it, and die when it leaves.
void update_shore_plants(Model& model, const LoopCursors& at, int I, int former_KTI) {
  const Waterbody& waterbody = model.waterbodies(at.JW);
  MacrophyteState& plants = model.macrophytes;
  const int J = model.surface.KTI(I);
  bool& planted = plants.macrophyte_surface_cell_used(I);
  // A rising surface covers bare bed; a falling one comes down on the plants of the layer below.
  if (J != former_KTI) planted = J > former_KTI;

  // The depth is measured from the bottom of layer J, which is the top of J + 1. Nothing happens
  // while the planted state already agrees with it.
  const double depth = model.surface.ELWS(I) - model.grid.layer_top_elevation(J + 1, I);
  if (planted == (depth >= macrophyte_min_surface_depth)) return;
  planted = !planted;

  const double volume = depth * plants.macrophyte_bed_width(J, I) * model.grid.segment_length(I);
  double level = 0;
  for (const int group : waterbody.macrophytes.numbers()) {
    const MacrophytePresence& presence = waterbody.macrophytes(group);
    if (!presence.macrophyte_group_on) continue;
    const double concentration = planted ? presence.macrophyte_initial_concentration : 0.0;
    double& biomass = plants.macrophyte_biomass(J, at.KT, I, group);
    // The budget must take the old biomass before the next line replaces it. Planting adds the
    // initial concentration times the volume, and dying takes out exactly what was stored, leaving
    // zero in the cell.
    model.branches(at.JB).masses.MACMBRT(group) += planted ? concentration * volume : -biomass;
    biomass = concentration * volume;
    plants.macrophyte_column_concentration(J, at.KT, I, group) = concentration;
    level += concentration;
  }
  plants.macrophyte_column_level(J, at.KT, I) = level;
}

}  // namespace

double surface_face_thickness(const Model& model, int KT, int I) {
  const Grid& grid = model.grid;
  double here = model.surface.H1(KT, I);
  double next = model.surface.H1(KT, I + 1);
  if (const double borrowed = lowered_bottom_height(model, I); borrowed > 0) {
    here -= borrowed;
    // The neighbour loses the same layers, but with their heights in its own column. If the bed
    // went from layer 10 to 12, this is top(11) - top(13) in segment I + 1, the thickness of
    // layers 11 and 12.
    next -= grid.layer_top_elevation(grid.initial_bottom_layer(I) + 1, I + 1) -
            grid.layer_top_elevation(grid.segment_bottom_layer(I) + 1, I + 1);
  }
  return grid.at_right_face(I, here, next);
}

void update_surface_layer(Model& model, const LoopCursors& at) {
  Branch& branch = model.branches(at.JB);
  const bool trapezoidal = model.waterbodies(at.JW).trapezoidal_layers;
  for (const int I : at.segments_and_boundaries()) {
    if (trapezoidal) {
      model.geometry.cell_width(at.KT, I) = model.geometry.geometry_width(at.KT, I);
      surface_elevation_from_quadratic(model, at.JW, I);
    } else {
      follow_stepped_sides(model, at, I);
    }
    update_surface_cell(model, at, I);
  }
  // Each face reads the surface cells on both sides, so all cells must be up to date before this
  // call.
  update_surface_faces(model, at);
  for (const int I : Range{at.CUS, at.DS + 1}) {
    model.surface.ELWS(I) =
        model.grid.layer_top_elevation(at.KT, I) - branch.branch_slope_cosine * model.surface.Z(I);
  }
  branch.volumes.branch_volume_change = volume_change(model, at);
  warn_of_surface_above_grid(model, at);
}

// `former_KTI` has to be a copy taken before the step, because `follow_stepped_sides` changes
// `KTI` in place and the plants need both values to tell a rise from a fall.
void accept_surface(Model& model, const SegmentArray<int>& former_KTI) {
  for (const LoopCursors at : each_branch(model)) {
    for (const int I : Range{at.CUS - 1, at.DS}) {
      update_layer_depths(model.geometry, model.surface.H1, at.KT, I,
                          lowered_bottom_height(model, I));
    }
    if (!model.options.macrophytes_active) continue;
    for (const int I : at.segments()) update_shore_plants(model, at, I, former_KTI(I));
  }
}

}  // namespace pelmaridon
