#pragma once

#include "model/model.hpp"
#include "output/file_set.hpp"

namespace pelmaridon {

/// Names in the set the files that the run writes outside it, so that they are checked with the
/// others before the first is opened: the restart files that its schedule will write, the file
/// left by a user stop, the lock of the directory, the warnings, errors and error dump, and the
/// check file of a steady start.
void add_later_outputs(const Model& model, FileSet& files);

}  // namespace pelmaridon
