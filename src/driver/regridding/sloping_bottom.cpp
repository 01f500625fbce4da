/*
 * Moves segment beds down or back up as the surface layer changes, then brings the geometry and
 * flows around them into line. Both directions run through `move_bottoms`, which takes the rule
 * for a single segment as a callable. Bottoms change first, then face bottoms, surface cells,
 * closed layers and lastly face flows, because each step reads what the earlier ones left.
 */
#include "driver/regridding/sloping_bottom.hpp"

#include <string>

#include "driver/hydrodynamics/surface_layer.hpp"
#include "driver/regridding/cell_contents.hpp"
#include "driver/regridding/layers.hpp"
#include "model/cell_geometry.hpp"
#include "support/record.hpp"

namespace pelmaridon {
namespace {

Record bottom_warning(std::string_view change, int I, const TimeControl& time) {
  Record warning;
  warning.text(change).integer(I, 8).text(" at iteration ").integer(time.NIT, 8);
  return warning.text(" at Julian day ").fixed(time.JDAY, 0, 3);
}

/// Leaves the borrowed layers out of the surface cell's depth and mean width.
void discount_borrowed_layers(Model& model, const LoopCursors& at, int I) {
  const double borrowed = lowered_bottom_height(model, I);
  if (borrowed == 0) return;
  CellGeometry& geometry = model.geometry;
  const int KT = at.KT;
  // The cell's area is spread over the real water alone: area 50, thickness 3 and 0.5 borrowed
  // give a width of 20, not 16.7.
  geometry.surface_layer_width(I) =
      geometry.cell_area_1(KT, I) / (model.surface.H1(KT, I) - borrowed);
  update_layer_depths(geometry, model.surface.H1, KT, I, borrowed);
  if (I <= at.DS) geometry.right_face_layer_thickness(KT, I) = surface_face_thickness(model, KT, I);
}

void close_layers_under_face(Model& model, int I) {
  const int first_closed = model.grid.right_face_bottom_layer(I) + 1;
  for (const int K : Range{first_closed, model.dimensions.layer_count}) {
    model.hydro.U(K, I) = model.turbulence.horizontal_dispersion(K, I) = 0;
  }
}

/// Shifts the velocities of a face that has gained or lost a layer, to carry the same flow as
/// before.
void restore_face_flow(Model& model, int KT, int I) {
  const Range layers = model.grid.face_layers(KT, I);
  PerCell& U = model.hydro.U;
  double flow = 0;
  double area = 0;
  for (const int K : layers) {
    if (model.grid.blocked_cell(K, I)) continue;
    flow += U(K, I) * model.surface.BHR1(K, I);
    area += model.surface.BHR1(K, I);
  }
  // Keeps the flow as found, before the velocities below are corrected.
  model.flow_check.Q(I) = flow;
  // One equal shift for every open layer closes the gap to `QC`. With areas 10 and 30, a flow of 6
  // and a `QC` of 8, each velocity gains 0.05.
  for (const int K : layers) {
    U(K, I) =
        model.grid.blocked_cell(K, I) ? 0.0 : U(K, I) + (model.flow_check.QC(I) - flow) / area;
  }
}

/// `move`(I) moves the bottom of segment I if it must, and says whether it has.
void move_bottoms(Model& model, const LoopCursors& at, auto move) {
  const Branch& branch = model.branches(at.JB);
  SegmentArray<bool> moved(model.grid.shape);
  // Covers the whole branch, inactive segments too, whereas the repairs below touch active ones
  // only.
  for (const int I : branch.all_segments_and_boundaries()) moved(I) = move(I);
  update_face_bottoms(model.grid, branch);

  for (const int I : at.segments_and_boundaries()) discount_borrowed_layers(model, at, I);
  for (const int I : at.interior_faces()) close_layers_under_face(model, I);
  for (const int I : at.segments()) {
    if (!moved(I)) continue;
    if (!moved(I + 1)) {
      restore_face_flow(model, at.KT, I);
    } else if (!moved(I - 1)) {
      restore_face_flow(model, at.KT, I - 1);
    }
  }
}

}  // namespace

void lower_bottoms(Model& model, const LoopCursors& at) {
  move_bottoms(model, at, [&](int I) {
    // Layer numbers grow downwards: with `KT` at 9, a bottom at 7 is lowered and one at 9 stays.
    if (model.grid.segment_bottom_layer(I) >= at.KT) return false;
    borrow_layers(model, at.KT, I);
    Record warning = bottom_warning("Lowering bottom segment ", I, model.time);
    // The first text omits iteration and day, which differ each time, so repeats at one segment
    // match.
    model.warnings.write_first_then_count(
        "Lowering bottom segment " + std::to_string(I), model.time.JDAY,
        warning.text(" Z(I)=").fixed(model.surface.Z(I), 0, 3).str());
    return true;
  });
  // The faces on both sides of a lowered segment were closed in this layer.
  for (const int I : at.interior_faces()) open_to_dispersion(model, at.JW, at.KT, I);
}

void raise_bottoms(Model& model, const LoopCursors& at) {
  move_bottoms(model, at, [&](int I) {
    int& bottom = model.grid.segment_bottom_layer(I);
    if (lowered_bottom_height(model, I) == 0) return false;
    // `bottom` refers to the grid's own entry, so all work on the layer given up must precede the
    // decrement. One call gives back one layer: from 8, `U` at 8 and `W` at 7 are zeroed and the
    // bottom becomes 7.
    model.geometry.saved_geometry_width(bottom, I) = model.geometry.geometry_width(bottom, I);
    make_whole_cell(model, at.JW, bottom, I);
    model.hydro.U(bottom, I) = model.hydro.W(bottom - 1, I) = 0;
    --bottom;
    model.warnings.write_first_then_count(
        "Raising bottom layer at segment " + std::to_string(I), model.time.JDAY,
        bottom_warning("Raising bottom layer at segment ", I, model.time).str());
    return true;
  });
  interpolate_faces(model, {at.KT + 1, at.KT + 1}, {at.CUS - 1, at.DS});
}

int first_covered_segment(const Model& model, const LoopCursors& at) {
  const Range dry{model.branches(at.JB).branch_upstream_segment, at.CUS - 1};
  // Searches upstream from the active end, so a high bed also holds back lower ones beyond it.
  // With dry segments 2 to 5 and 3 uncovered, the result is 4. If 5 is uncovered, or none is dry,
  // it is `at.CUS` and nothing joins.
  for (const int I : dry.reversed()) {
    if (lowered_bottom_height(model, I) >= model.surface.H1(at.KT, at.CUS)) return I + 1;
  }
  return dry.first;
}

}  // namespace pelmaridon
