#pragma once

#include "boundary/series/series_files.hpp"
#include "model/time_control.hpp"
#include "model/warnings.hpp"
#include "support/directory.hpp"

namespace pelmaridon {

/// Reads every record of every open series that the run is sure to read, before the run reads on
/// and before any output is opened: a record that cannot be read is refused now, and the warnings
/// of the records are given now, and not again when the run reaches them. A series that begins
/// after the run starts is extended back from its first records: a warning, and a likely cause
/// should the computation fail. A series whose records run out where the run would certainly read
/// past its last one is refused, all such series in one error. A weather file whose dew point
/// stands above its air temperature in most records is warned of.
/// Judges the values of `series`, which the boundary inputs do not hold, such as the target of a
/// tower, over the records that a run to its end reads, as those of the boundary inputs are
/// judged: each range of its layout, value by value and as a whole, is warned of once.
void check_series_values(const TimeSeries& series, const Directory& directory,
                         const TimeControl& time, Warnings& warnings);

void check_series_days(SeriesFiles& series, const Directory& directory, const TimeControl& time,
                       Warnings& warnings);

}  // namespace pelmaridon
