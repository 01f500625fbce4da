#pragma once

// A record of a restart file written at the end of a step that added or removed a layer. Such a
// step splits or merges the surface cells, and leaves areas that the level gives again only to
// within their last bits; the next step starts from them.

#include "model/model.hpp"
#include "support/binary_records.hpp"

namespace pelmaridon::restart {

/// Writes the record if a waterbody's surface layer changed in the last step.
void write_grid_change(const Model& model, BinaryRecordWriter& file);

/// Looks for it among the records that follow; without it, every surface cell is derived from the
/// level. It gives the flags of the changes, and `restored_surface_area`.
void read_grid_change(Model& model, BinaryRecordReader& file);

/// Writes the record of the first active segment of every branch.
void write_first_segments(const Model& model, BinaryRecordWriter& file);

/// Looks for it among all records, and gives `restored_current_upstream_segment`; a file without
/// it leaves the segments to be found from the layers.
void read_first_segments(Model& model, BinaryRecordReader& file);

/// Writes the record of the last layer of the profile records of the external heads, where there
/// are any.
void write_head_profiles(const Model& model, BinaryRecordWriter& file);

/// Looks for it among all records, and gives `profile_bottom_layer`; from a file without it the
/// records of the profiles end at the bottom of the grid at the restart.
void read_head_profiles(Model& model, BinaryRecordReader& file);

}  // namespace pelmaridon::restart
