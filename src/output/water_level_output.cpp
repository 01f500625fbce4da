/*
 * Writes a row of water levels for each call, under a header that names the segments. Header, rows
 * and restart judge share one range of segments and one wrap, since the judge has to know how many
 * lines a row fills.
 */
#include "output/water_level_output.hpp"

#include "output/day_field.hpp"

namespace pelmaridon {
namespace {

constexpr DayField day_field{.width = 10, .decimals = 3};
// A row of 1500 segments takes two lines.
constexpr Wrap wrap{.per_line = 1000, .indent = 0};

// Leaves out the first and last segment of the grid: a count of 50 gives segments 2 to 49, 48
// values.
Range printed_segments(const Model& model) { return {2, model.dimensions.segment_count - 1}; }

Record header(Range segments) {
  return Record().text("JDAY,").list(segments.first, segments.last, wrap, [](Record& line, int I) {
    line.text("SEG").integer(I, 4).text(",");
  });
}

}  // namespace

WaterLevelOutput::WaterLevelOutput(const Model& model, FileSet& files)
    : file_(files.add({.name = "wl.opt",
                       .header = header(printed_segments(model)),
                       .judge = judge_wrapped_rows(
                           printed_segments(model).size(), wrap,
                           day_field.cut_after_restart(model.time, model.outputs.time_series))})) {}

void WaterLevelOutput::write(const Model& model) const {
  const Range segments = printed_segments(model);
  Record row = day_field.line(model.time.JDAY);
  row.text(",").list(segments.first, segments.last, wrap, [&](Record& line, int I) {
    line.fixed(model.surface.ELWS(I), 8, 3).text(",");
  });
  file_.write(row);
}

}  // namespace pelmaridon
