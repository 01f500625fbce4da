/*
 * Starts a run from steady flow: it computes flows and levels, rebuilds the geometry around the
 * new surface, refills the cells and sets matching velocities. The former levels, bottom layers
 * and thicknesses are copied first, because the later steps overwrite the model in place. The
 * result is a table of the active segments, which a separate function writes as a check file.
 */
#include "init/steady_start.hpp"

#include <algorithm>

#include "init/grid_geometry.hpp"
#include "init/normal_depth.hpp"
#include "init/start_values.hpp"
#include "init/steady_flow.hpp"
#include "init/steady_levels.hpp"
#include "support/output_file.hpp"
#include "support/own_files.hpp"
#include "support/record.hpp"

namespace pelmaridon {
namespace {

/// The cells as the initial profiles found them.
struct FormerCells {
  // Both members are copies, not references, so they still describe the old cells once the
  // geometry has been rebuilt.
  SegmentArray<int> bottom_layer;
  PerCell thickness;  ///< [m]
};

/// The sediment was given per area of bed, so it follows the new thickness of its cell.
void carry_over_cell(Model& model, const FormerCells& former, int from, int K, int I) {
  // Both temperature arrays get the same value, as do the three concentration arrays below, so the
  // first step starts from one consistent state.
  model.heat.T1(K, I) = model.heat.T2(K, I) = model.heat.T1(from, I);

  ConstituentState& state = model.constituents;
  for (const int JC : state.active_constituent_list) {
    state.start_concentration(K, I, JC) = state.solved_concentration(K, I, JC) =
        state.constituent_concentration(K, I, JC) = state.constituent_concentration(from, I, JC);
  }
  for (const int group : one_to(model.epiphyton.groups)) {
    model.epiphyton.EPI(K, I, group) = model.epiphyton.EPI(from, I, group);
  }
  SedimentCompartment& sediment = model.sediment;
  // Former over new thickness: a cell that grows from 1 m to 2 m gives 0.5, and half the
  // concentration in twice the height is the same mass per area of bed.
  const double thinning = former.thickness(from, I) / model.surface.H2(K, I);
  for (PerCell* pool : {&sediment.SED, &sediment.SEDP, &sediment.SEDN, &sediment.SEDC}) {
    (*pool)(K, I) = (*pool)(from, I) * thinning;
  }
}

/// The surface layer can only have moved down, so a newly wet cell lies under a former one.
void carry_over_contents(Model& model, const FormerCells& former) {
  for (const LoopCursors at : each_branch(model)) {
    for (const int I : at.segments()) {
      for (const int K : model.grid.wet_layers(at.KT, I)) {
        // With a former bottom layer of 5 and a new one of 7, layers 6 and 7 are filled from layer
        // 5, while layers down to 5 keep their own contents.
        carry_over_cell(model, former, std::min(K, former.bottom_layer(I)), K, I);
      }
    }
  }
}

void initial_velocities(Model& model, const LoopCursors& at, const PerSegment& qssi) {
  const Branch& branch = model.branches(at.JB);
  if (!flows_at_normal_depth(model, branch)) return;

  const bool dead_end = branch.downstream.flow_boundary && branch.outlets.empty();
  // With a flow boundary downstream and no outlets, nothing leaves through the last face, so its
  // velocity is not set.
  for (const int I : dead_end ? at.interior_faces() : at.segments()) {
    const double area = area_below_elevation(model, at.JW, I, model.surface.ELWS(I));
    // A segment without flow area is passed over, which also avoids dividing by zero.
    if (area <= 0) continue;
    for (const int K : model.grid.face_layers(at.KT, I)) {
      // One mean velocity serves all open layers of the face: 50 m3/s through 100 m2 gives 0.5
      // m/s.
      if (!model.grid.blocked_cell(K, I)) model.hydro.U(K, I) = qssi(I) / area;
    }
  }
}

// Reads levels and velocities from the finished model. The former levels come as an argument
// because ELWS no longer holds them.
SteadyStart summarise(const Model& model, const PerSegment& qssi, const PerSegment& elws_init) {
  const Grid& grid = model.grid;
  SteadyStart start;
  for (const LoopCursors at : each_branch(model)) {
    for (const int I : at.segments()) {
      const double level = model.surface.ELWS(I);
      start.segments.push_back({
          .segment = I,
          .ELWS = level,
          .qssi = qssi(I),
          .U = model.hydro.U(at.KT, I),
          .depth = level - grid.layer_top_elevation(grid.initial_bottom_layer(I) + 1, I),
          .elws_init = elws_init(I),
      });
    }
  }
  return start;
}

}  // namespace

SteadyStart start_from_steady_flow(Model& model) {
  const PerSegment elws_init = model.surface.ELWS;
  const FormerCells former{model.grid.segment_bottom_layer, model.surface.H2};
  // Flows come before levels, which are derived from them. The geometry must then follow the
  // levels before contents can be moved into the new cells, and the start values need both.
  const PerSegment qssi = steady_through_flow(model);

  initial_water_level(model, qssi);
  init_grid_geometry(model);
  carry_over_contents(model, former);
  take_start_values(model);
  // Velocities need the final levels for their flow areas.
  for (const LoopCursors at : each_branch(model)) initial_velocities(model, at, qssi);
  return summarise(model, qssi, elws_init);
}

void write_steady_start_check(const SteadyStart& start, const Directory& directory,
                              WideValueListener& wide_values) {
  OutputFile file = OutputFile::create(directory, steady_level_check_file_name);
  file.tell_wide_values_to(wide_values);
  file.write_line("       i elws_calc    qssi       u   depth elws_init");
  for (const SteadyStart::Segment& row : start.segments) {
    Record line;
    // Each of the six fields is 8 characters wide; levels and velocities carry three decimals,
    // except the former level, which has two like flow and depth.
    line.integer(row.segment, 8).fixed(row.ELWS, 8, 3).fixed(row.qssi, 8, 2).fixed(row.U, 8, 3);
    file.write(line.fixed(row.depth, 8, 2).fixed(row.elws_init, 8, 2));
  }
  file.close();
}

}  // namespace pelmaridon
