#pragma once

#include "boundary/series/series_files.hpp"
#include "model/time_control.hpp"
#include "model/warnings.hpp"
#include "support/directory.hpp"

namespace pelmaridon {

/// Looks at the days of every open series before the run reads on. A series that begins after the
/// run starts is extended back from its first records: a warning, and a likely cause should the
/// computation fail. A series whose records run out where the run would certainly read past its
/// last one is refused, all such series in one error, before any output is opened.
void check_series_days(const SeriesFiles& series, const Directory& directory,
                       const TimeControl& time, Warnings& warnings);

}  // namespace pelmaridon
