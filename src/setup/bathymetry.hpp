#pragma once

#include "model/model.hpp"
#include "setup/setup_notes.hpp"
#include "support/text_reader.hpp"

namespace pelmaridon {

/// Reads the lengths, first levels, orientations, friction, layer heights and widths of waterbody
/// JW: comma-separated when the file begins with "$", otherwise in fixed columns.
void read_bathymetry(TextReader& in, Model& model, int JW, SetupNotes& notes);

}  // namespace pelmaridon
