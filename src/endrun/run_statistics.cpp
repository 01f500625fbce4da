/*
 * Turns the model's counters and clock into the text block that closes a snapshot, built line by
 * line in one Record. The status window calls the percentage helper too, so a change to it shows
 * in both places.
 */
#include "endrun/run_statistics.hpp"

#include "output/day_field.hpp"
#include "support/text.hpp"

namespace pelmaridon {

// The test keeps a run without iterations from dividing by zero. The cast comes before the
// division, so 5 violations in 200 iterations give 2.5 instead of a truncated 0.
double violation_percent(const TimeControl& time) {
  return time.NIT == 0 ? 0.0 : static_cast<double>(time.NV) / time.NIT * 100.0;
}

Record run_statistics(const Model& model, std::string_view stop_message) {
  const RunStatistics& run = model.statistics;
  const TimeControl& time = model.time;
  // CPU time up to cpu_start_seconds is left out: 90 seconds beyond it count as 1.5 minutes.
  const double cpu_minutes = (run.cpu_seconds - run.cpu_start_seconds) / 60.0;

  Record block;
  // Returns the block itself, so what is chained to a label, and later calls on `block`, continue
  // that line.
  const auto line = [&block](std::string_view label) -> Record& {
    return block.new_line().text(label);
  };
  line(trim(stop_message)).new_line();
  line("Runtime statistics");
  line("  Grid                 = ").integer(model.dimensions.segment_count).text(" x ");
  block.integer(model.dimensions.layer_count);
  line("  Maximum active cells = ").integer(run.max_active_cells);
  line("  Minimum active cells = ").integer(run.min_active_cells);
  line("  Segment lengths, m   = ").fixed(run.min_segment_length, 0, 1).text("-");
  block.fixed(run.max_segment_length, 0, 1);
  line("  Layer heights, m     = ").fixed(run.min_layer_height, 0, 1).text("-");
  block.fixed(run.max_layer_height, 0, 1);
  line("  Timestep");
  line("    Total iterations   = ").integer(time.NIT);
  line("    # of violations    = ").integer(time.NV);
  line("    % violations       = ").fixed(violation_percent(time), 0, 2);
  line("    Average timestep   = ").whole_part(time.DLTAV).text(" sec");
  line("  Simulation time      = ").whole_part(time.ELTMJD).text(" days ");
  block.fixed(hours_of(time.ELTMJD), 0, 2).text(" hours");
  line("  Total CPU runtime    = ").fixed(cpu_minutes, 0, 2).text(" min");
  return block;
}

}  // namespace pelmaridon
