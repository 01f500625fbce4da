/*
 * Writes a header with the grid, then five records for each date: the date line, the surface, the
 * layer elevations and the two velocity components. The records carry no labels except the date
 * line, so a reader has to rely on their order and on the ranges of segments and layers. The date
 * line also serves a restarted run, which finds by it where to cut the earlier output.
 */
#include "output/vector_output.hpp"

#include <string>

#include "output/day_field.hpp"
#include "output/printed_quantities.hpp"
#include "support/number_parser.hpp"
#include "support/text.hpp"

namespace pelmaridon {
namespace {

// Both the writer and the restart judge use this text, so the two stay in step.
constexpr std::string_view date_label = "New date ";

Record header(const Model& model) {
  Record header;
  header.items(model.labels.title_lines).new_line();
  header.items(all_layer_heights(model)).new_line();
  // Bottoms move, but a restarted run has to know how many lines the header took.
  header.list(1, model.dimensions.segment_count, {.per_line = 20, .indent = 0},
              [&](Record& line, int I) { line.item(model.grid.segment_bottom_layer(I)); });
  header.new_line();
  // All upstream segments come first and then all downstream ones, in the same order of branches,
  // followed by the segment lengths without a line break of their own.
  for (const Branch& branch : model.branches) header.item(branch.branch_upstream_segment);
  for (const Branch& branch : model.branches) header.item(branch.branch_downstream_segment);
  return header.items(model.grid.segment_length);
}

/// Free format loses no digit, so the days compare as they are.
LineJudge cut_after(double restart_day) {
  return [restart_day](std::string_view line) {
    line = trim_left(line);
    if (!line.starts_with(date_label)) return LineFate::keep;
    line = trim_left(line.substr(date_label.size()));
    const std::optional<double> day = parse_real(line.substr(0, line.find(' ')));
    // A date equal to the restart day stays: after a restart at 100.5, the record of 100.5 is kept
    // and that of 100.75 is cut. A day that cannot be read cuts nothing.
    return cut_if(day && *day > restart_day);
  };
}

Record date_record(const Model& model, const Waterbody& waterbody) {
  const Calendar& date = model.calendar;
  Record record;
  record.item(date_label).item(model.time.JDAY);
  // Joined into one text first, so that month, day and comma form a single item.
  record.item(Record().text(date.month_name()).integer(date.GDAY, 3).text(",").str());
  record.item(date.calendar_year).item(waterbody.waterbody_surface_layer);
  for (const int JB : waterbody.branches()) record.item(model.branches(JB).branch_upstream_segment);
  return record;
}

}  // namespace

VectorOutput::VectorOutput(const Model& model, int JW, FileSet& files)
    : JW_(JW),
      file_(files.add({.name = model.waterbodies(JW).outputs.vector.file_name,
                       .header = header(model),
                       .judge = cut_after(model.time.JDAY)})) {}

void VectorOutput::write(const Model& model) const {
  const Waterbody& waterbody = model.waterbodies(JW_);
  const Branch& first = model.branches(waterbody.waterbody_first_branch);
  const Branch& last = model.branches(waterbody.waterbody_last_branch);
  const Range segments{first.branch_upstream_segment, last.branch_downstream_segment};
  // Down to the last layer of the grid, not to the bed, so every segment gives equally many
  // values. Segments 2 to 11 and layers 3 to 20 make 10 * 18 = 180 values a field.
  const Range layers{waterbody.waterbody_surface_layer, model.dimensions.layer_count};
  file_.write(date_record(model, waterbody));

  Record surface;
  for (const int I : segments) surface.item(model.surface.Z(I) * first.branch_slope_cosine);
  file_.write(surface);

  for (const PerCell* field : {&model.grid.layer_top_elevation, &model.hydro.U, &model.hydro.W}) {
    Record record;
    for (const int I : segments) {
      // The layer runs fastest: a whole column of one segment comes before the next segment.
      for (const int K : layers) record.item((*field)(K, I));
    }
    file_.write(record);
  }
}

}  // namespace pelmaridon
