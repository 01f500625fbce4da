/*
 * Checks in which steps before an output date the derived variables are asked for, with one table
 * row for each kind of output.
 */
#include "output/derived_demand.hpp"

#include <gtest/gtest.h>

#include "fixtures/output_dates.hpp"
#include "fixtures/scenario.hpp"

namespace pelmaridon {
namespace {

TEST(DerivedDemand, ComesInTheStepThatEachReaderNeeds) {
  struct Case {
    const char* reader;
    OutputSchedule& (*schedule)(Model&);
    bool variable_selected;
    int steps_ahead;  // the earliest step before the date that computes them; 0 for none
  };
  // The flag alone does not decide: the vectors never ask though it is true, and the auxiliary
  // files do though it is false.
  const Case cases[]{
      {"contours", [](Model& m) -> OutputSchedule& { return m.waterbodies(1).outputs.contour; },
       true, 1},
      {"vectors", [](Model& m) -> OutputSchedule& { return m.waterbodies(1).outputs.vector; }, true,
       0},
      {"time series", [](Model & m) -> auto& {return m.outputs.time_series;
}
, true, 1
}  // namespace
, {"bare time series", [](Model& m) -> auto& {return m.outputs.time_series;
}  // namespace pelmaridon
, false, 0
}
, {"releases", [](Model& m) -> auto& {return m.outputs.withdrawal_output;
}
, true, 2
}
, {"auxiliary files", [](Model& m) -> auto& {return m.outputs.aux_output;
}
, false, 1
}
,
}
;
for (const auto& [reader, schedule, variable_selected, steps_ahead] : cases) {
  // A fresh model for each row keeps the schedule switched on for one reader from answering for
  // the next.
  Model model = Scenario().finish();
  model.options.derived_output_active = variable_selected;
  switch_on(schedule(model), 2, 1);
  schedule(model).next_output_day = 2;
  model.time.DLT = 60;
  for (const int steps : {3, 2, 1}) {
    // Day 2 is at 172800 s, so the clock stands at 172620, 172680 and 172740 s. The releases, two
    // steps ahead, expect false, true, true.
    model.time.elapsed_seconds = 2 * seconds_per_day - 60 * steps;
    EXPECT_EQ(derived_variables_wanted(model), steps <= steps_ahead) << reader << ", " << steps;
  }
}
}

}  // namespace
}  // namespace pelmaridon
