#include "output/derived_demand.hpp"

#include <algorithm>

namespace pelmaridon {
namespace {

/// [s]
double longest_step(const Model& model) {
  double longest = model.time.DLTMIN;
  for (const TimeStepPeriod& period : model.step_schedule.periods) {
    longest = std::max(longest, period.max_time_step);
  }
  return longest;
}

bool grid_output_due(const WaterbodyOutputs& outputs, double day) {
  return outputs.snapshot.due(day) || outputs.profile.due(day) || outputs.spreadsheet.due(day) ||
         outputs.contour.due(day);
}

}  // namespace

bool derived_variables_wanted(const Model& model) {
  const Options& options = model.options;
  const GlobalOutputSchedules& outputs = model.outputs;
  const double step_end = model.time.elapsed_seconds + model.time.DLT;
  const double day = schedule_day(step_end / seconds_per_day, model.time.end_day);

  // These read some of the variables whether or not any is selected.
  if (outputs.aux_output.due(day)) return true;
  if ((options.habitat_on || options.envrprf_on) && outputs.time_series.reached(day)) return true;
  if (!options.derived_output_active) return false;

  // An outlet draws its water at the start of a step, and so from the values of the step before.
  const double latest_next_day = (step_end + longest_step(model)) / seconds_per_day;
  return outputs.time_series.due(day) || outputs.restart.due(day) ||
         outputs.withdrawal_output.due(latest_next_day) ||
         std::ranges::any_of(model.waterbodies, [day](const Waterbody& waterbody) {
           return grid_output_due(waterbody.outputs, day);
         });
}

}  // namespace pelmaridon
