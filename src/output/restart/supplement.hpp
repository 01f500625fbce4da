#pragma once

// The last record of a restart file, for the state that the fixed records have no place for: that
// of macrophytes, pumps, selective withdrawal, aerators and the wall function. A run that has none
// of them neither writes nor reads it.

#include "model/model.hpp"
#include "support/binary_records.hpp"

namespace pelmaridon::restart {

void write_supplement(const Model& model, BinaryRecordWriter& file);

/// Looks for it among the records that are left. What it does not hold, or holds for other counts
/// than this model's, stays as it is, with a warning.
void read_supplement(Model& model, BinaryRecordReader& file);

}  // namespace pelmaridon::restart
