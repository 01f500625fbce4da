#pragma once

#include <string>
#include <string_view>

#include "model/model.hpp"
#include "support/directory.hpp"

namespace pelmaridon {

/// The name of the restart file of a day: "rso152.opt", or with the hundredths of the day when
/// files are written more often than daily, "rso152_50.opt".
std::string restart_file_name(double JDAY, double frequency);

/// Writes the state at the end of a step. An older file of that name stays until the new one is
/// whole.
void write_restart_file(const Model& model, const Directory& directory, std::string_view name);

/// Puts the state of the run's restart file into a model that has been set up but not initialised.
/// It must already have its aerators, and `envrprf` its classes. A file that does not fit the model
/// is an input error.
void read_restart_file(Model& model, const Directory& directory);

}  // namespace pelmaridon
