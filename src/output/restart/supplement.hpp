#pragma once

// The last record of a restart file, for the state that the fixed records have no place for.

#include "kinetics/lasting_rates.hpp"
#include "model/model.hpp"
#include "support/binary_records.hpp"

namespace pelmaridon::restart {

/// Whether the run has water quality, or a use for one of the other sections: a snapshot file is
/// enough, for the run statistics. Any other neither writes nor reads the record.
[[nodiscard]] bool needs_supplement(const Model& model);

void write_supplement(const Model& model, const LastingRates& rates, BinaryRecordWriter& file);

/// Looks for it among all records. What it does not hold, or holds for other counts than this
/// model's, stays as it is, with a warning.
void read_supplement(Model& model, LastingRates& rates, BinaryRecordReader& file);

}  // namespace pelmaridon::restart
