#include "output/outflow/release_files.hpp"

#include <string>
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

Record header(Record heading, const std::vector<std::string>& labels) {
  return heading.new_line().list(
      0, static_cast<int>(labels.size()), {.per_line = 100, .indent = 0},
      [&](Record& line, int n) { line.text(n == 0 ? "JDAY" : labels[n - 1], column_width); });
}

Record row(Record day, const std::vector<int>& numbers, const Array<double, 1>& values,
           ValueText text_of) {
  for (const int n : numbers) day.printed(text_of(values(n)), column_width);
  return day;
}

}  // namespace

ReleaseFiles plan_release_files(const Model& model, int JW, std::string_view tag,
                                const std::array<Record, 4>& headings, const DayField& day_field,
                                FileSet& files) {
  const auto plan = [&](std::string prefix, const Record& heading,
                        const std::vector<std::string>& labels) {
    return &files.add(
        {.name = prefix.append(tag).append(".opt"),
         .header = header(heading, labels),
         .judge = day_field.cut_after_restart(model.time, model.outputs.withdrawal_output)});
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
