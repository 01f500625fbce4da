/*
 * Plans and fills the files that describe a release: flow, temperature and, where the model has
 * them switched on, concentrations and derived quantities. plan_release_files gives each file a
 * header and a judge for a restart, and leaves the pointer of an unplanned file null, which
 * write_quality_rows tests before it writes. note_withdrawal_rows counts the rows that show the
 * same printed day, and the judge of a restarted run uses these counts to find the first row to
 * cut. The counts hold for all files together, so it is to be called once for each date on which
 * they get a row.
 */
#include "output/outflow/release_files.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "output/printed_quantities.hpp"

namespace pelmaridon {
namespace {

constexpr int column_width = 8;

std::vector<std::string> labels_of(const PrintedQuantities& quantities) {
  std::vector<std::string> labels;
  for (const PrintedQuantity& each : quantities) labels.push_back(each.labels->label);
  return labels;
}

// The heading already ends in an empty line, so the labels come on the third line. Item 0 is the
// day column, which moves the labels on by one: with the single label "QWD" the line reads JDAY,
// QWD.
Record header(Record heading, const std::vector<std::string>& labels) {
  return heading.new_line().list(
      0, static_cast<int>(labels.size()), {.per_line = 100, .indent = 0},
      [&](Record& line, int n) { line.text(n == 0 ? "JDAY" : labels[n - 1], column_width); });
}

// The numbers pick the values and set their order, so they must list the same quantities, in the
// same order, as the labels in the header.
Record row(Record day, const std::vector<int>& numbers, const Array<double, 1>& values,
           ValueText text_of) {
  for (const int n : numbers) day.printed(text_of(values(n)), column_width);
  return day;
}

/// Keeps the rows as far as the restart file says that they had come, and cuts the others.
LineJudge cut_rows_beyond_restart(const Model& model, const DayField& day_field) {
  const GlobalOutputSchedules& outputs = model.outputs;
  const double day_shown = day_field.as_printed(outputs.withdrawal_day_written);
  // Two decimals take the first count and three the second, as note_withdrawal_rows stores them.
  int rows_left = outputs.withdrawal_rows_of_day[day_field.decimals > 2 ? 1 : 0];
  // Kept apart from the count, which falls to zero as rows are kept and could then no longer tell
  // whether there had been any.
  const bool any_row = rows_left > 0;
  return [day_field, day_shown, any_row, rows_left](std::string_view line) mutable {
    const std::optional<double> day = day_field.read(line);
    if (!any_row) return LineFate::cut;
    if (!day || *day != day_shown) return cut_if(day && *day > day_shown);
    // With two rows noted for the day, the first two lines that show it find 2 and 1 left and
    // stay; the third finds 0 and is cut.
    return cut_if(rows_left-- <= 0);
  };
}

}  // namespace

void note_withdrawal_rows(GlobalOutputSchedules& outputs, double JDAY) {
  // Files print the day with two or three decimals, and rows that share a day in one may not in
  // the other. Days 10.251 and 10.254 both show as 10.25, which gives a count of 2, but differ
  // with three decimals, where the count starts again at 1.
  for (const int decimals : {2, 3}) {
    const DayField field{.width = column_width, .decimals = decimals};
    std::int32_t& rows = outputs.withdrawal_rows_of_day[decimals - 2];
    const bool same_day =
        rows > 0 && field.as_printed(outputs.withdrawal_day_written) == field.as_printed(JDAY);
    rows = same_day ? rows + 1 : 1;
  }
  // Set only after the loop, since both counts compare the new day with the one written before.
  outputs.withdrawal_day_written = JDAY;
}

ReleaseFiles plan_release_files(const Model& model, int JW, std::string_view tag,
                                const std::array<Record, 4>& headings, const DayField& day_field,
                                FileSet& files) {
  // A file of the step that reached the end day, or of a stop before the first step, is cut by
  // the day: either keeps all the rows of that day, or none.
  const bool cuts_by_rows = model.outputs.withdrawal_rows_restored && !model.time.end_of_run &&
                            !model.time.before_first_step();
  // Each file gets a judge of its own, because the judge counts down its rows as it reads and
  // cannot be shared between files.
  const auto plan = [&](std::string prefix, const Record& heading,
                        const std::vector<std::string>& labels) {
    return &files.add({.name = prefix.append(tag).append(".opt"),
                       .header = header(heading, labels),
                       .judge = cuts_by_rows ? cut_rows_beyond_restart(model, day_field)
                                             : day_field.cut_after_restart(
                                                   model.time, model.outputs.withdrawal_output)});
  };
  ReleaseFiles planned{.flow = plan("qwo_", headings[0], {"QWD"}),
                       .temperature = plan("two_", headings[1], {"T"})};
  if (model.options.constituents_active) {
    planned.concentrations = plan("cwo_", headings[2], labels_of(active_constituents(model)));
  }
  if (model.options.derived_output_active) {
    planned.derived = plan("dwo_", headings[3], labels_of(selected_derived(model, JW)));
  }
  return planned;
}

void write_quality_rows(const ReleaseFiles& files, const Model& model, int JW, const Record& day,
                        const Release& release, ValueText text_of) {
  if (files.concentrations != nullptr) {
    files.concentrations->write(
        row(day, model.constituents.active_constituent_list, release.concentration, text_of));
  }
  if (files.derived != nullptr) {
    files.derived->write(
        row(day, model.waterbodies(JW).outputs.derived_output_list, release.derived, text_of));
  }
}

}  // namespace pelmaridon
