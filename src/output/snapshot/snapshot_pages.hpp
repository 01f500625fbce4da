#pragma once

#include "model/model.hpp"
#include "support/output_file.hpp"

namespace pelmaridon {

/// Writes the pages of a snapshot that show waterbody JW segment by segment and cell by cell. The
/// tables reach down to `bottom_layer`.
void write_snapshot_pages(OutputFile& file, const Model& model, int JW, int bottom_layer);

}  // namespace pelmaridon
