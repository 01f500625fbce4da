#pragma once

#include <vector>

#include "gui/dialog.hpp"
#include "model/model.hpp"

namespace pelmaridon {

/// The texts of the fields that show the model: its clock, the weather and the surface of
/// waterbody JW, and the flows of all waterbodies.
std::vector<FieldText> model_fields(const Model& model, int JW);

/// The whole percent of the run that lie behind it, 0 to 100.
int progress_percent(const TimeControl& time);

}  // namespace pelmaridon
