#include "output/water_level_output.hpp"

#include <algorithm>

#include "output/day_field.hpp"

namespace pelmaridon {
namespace {

constexpr DayField day_field{.width = 10, .decimals = 3};
constexpr Wrap wrap{.per_line = 1000, .indent = 0};

Range printed_segments(const Model& model) { return {2, model.dimensions.segment_count - 1}; }

Record header(Range segments) {
  return Record().text("JDAY,").list(segments.first, segments.last, wrap, [](Record& line, int I) {
    line.text("SEG").integer(I, 4).text(",");
  });
}

/// Only the first line of a long row begins with a day.
LineJudge judge_first_lines(const Model& model) {
  const int lines_per_row = 1 + std::max(printed_segments(model).size() - 1, 0) / wrap.per_line;
  return [lines_per_row, lines_left = 0,
          judge = day_field.cut_from(model.time.JDAY)](std::string_view line) mutable {
    if (lines_left == 0) {
      if (judge(line) == LineFate::cut) return LineFate::cut;
      lines_left = lines_per_row;
    }
    return --lines_left == 0 ? LineFate::keep : LineFate::undecided;
  };
}

}  // namespace

WaterLevelOutput::WaterLevelOutput(const Model& model, FileSet& files)
    : file_(files.add({.name = "wl.opt",
                       .header = header(printed_segments(model)),
                       .judge = judge_first_lines(model)})) {}

void WaterLevelOutput::write(const Model& model) const {
  const Range segments = printed_segments(model);
  Record row = day_field.line(model.time.JDAY);
  row.text(",").list(segments.first, segments.last, wrap, [&](Record& line, int I) {
    line.fixed(model.surface.ELWS(I), 8, 3).text(",");
  });
  file_.write(row);
}

}  // namespace pelmaridon
