/*
 * Gathers the surface values and the flows of a failed run into one record and writes it to a
 * file. Each group of values follows its name, so the order of the calls is the layout of the
 * file. Fields over the cells are first reduced to one value for each segment. The model is only
 * read, and has to be taken in whatever state the error left it.
 */
#include "endrun/error_dump.hpp"

#include <algorithm>

#include "support/output_file.hpp"
#include "support/record.hpp"

namespace pelmaridon {
namespace {

/// The surface cell of every segment; 0 for a segment that belongs to no branch.
PerSegment surface_row(const Model& model, const PerCell& field) {
  PerSegment row(model.grid.shape);
  for (const Waterbody& waterbody : model.waterbodies) {
    // The error may be that a restart file gave a surface layer outside the grid.
    const int KT = std::clamp(waterbody.waterbody_surface_layer, 1, model.grid.shape.layers);
    for (const int JB : waterbody.branches()) {
      for (const int I : model.branches(JB).all_segments_and_boundaries()) {
        // With the layer held inside the grid, a stored surface layer of 0 reads layer 1, and one
        // of 60 in a grid of 50 layers reads layer 50.
        row(I) = field(KT, I);
      }
    }
  }
  return row;
}

}  // namespace

void write_error_dump(const Model& model, const PerCell& SU, const Directory& directory) {
  const WaterSurface& surface = model.surface;
  Record dump;
  const auto surface_cells = [&](const char* name, const PerCell& field) {
    dump.item(name).items(surface_row(model, field));
  };
  dump.item("JDAY").item(model.time.JDAY).item("SZ").items(surface.SZ).item("Z").items(surface.Z);
  surface_cells("H2KT", surface.H2);
  surface_cells("H1KT", surface.H1);
  surface_cells("BHR1", surface.BHR1);
  surface_cells("BHR2", surface.BHR2);
  dump.item("WSE").items(surface.ELWS).item("Q").items(model.flow_check.Q);
  dump.item("QC").items(model.flow_check.QC).item("QERR").items(model.flow_check.QERR);
  surface_cells("T1", model.heat.T1);
  surface_cells("T2", model.heat.T2);
  // When no step was begun there is no start velocity, and the present one is written under both
  // names.
  surface_cells("SUKT", SU.empty() ? model.hydro.U : SU);
  surface_cells("UKT", model.hydro.U);
  dump.item("QIN");
  // The flows carry no numbers of their own: a branch is found by its place in the list.
  for (const Branch& branch : model.branches) dump.item(branch.flows.QIN);
  dump.item("QTR");
  for (const Tributary& tributary : model.tributaries) dump.item(tributary.QTR);
  dump.item("QWD");
  for (const Withdrawal& withdrawal : model.withdrawals) dump.item(withdrawal.QWD);

  // The file is created once the record is complete, so a failure while gathering leaves no
  // half-written dump.
  OutputFile file = OutputFile::create(directory, error_dump_file_name);
  file.write(dump);
  file.close();
}

}  // namespace pelmaridon
