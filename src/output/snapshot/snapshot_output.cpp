#include "output/snapshot/snapshot_output.hpp"

#include <algorithm>
#include <optional>

#include "output/day_field.hpp"
#include "output/listed_segments.hpp"
#include "output/snapshot/header_page.hpp"
#include "output/snapshot/snapshot_pages.hpp"
#include "support/number_parser.hpp"
#include "support/text.hpp"

namespace pelmaridon {
namespace {

/// The steps completed when a layer was added or removed, from the line that reports it.
std::optional<int> step_of_layer_change(std::string_view line) {
  constexpr std::string_view label = " NIT = ";
  const std::size_t found = line.find(label);
  if (!line.starts_with(" *************") || found == std::string_view::npos) return std::nullopt;
  const std::string_view rest = line.substr(found + label.size());
  return parse_integer(rest.substr(0, rest.find(' ')));
}

/// Cuts at the first snapshot or layer change that came after step `NIT`, or else at the statistics
/// with which the earlier run ended.
LineJudge judge_by_step(int NIT) {
  return [NIT, before_step_count = false](std::string_view line) mutable {
    if (line.starts_with(snapshot_first_word)) before_step_count = true;
    if (before_step_count) {
      if (!line.starts_with(snapshot_step_count_label)) return LineFate::undecided;
      before_step_count = false;
      return cut_if(parse_integer(columns(line, 32, 41)).value_or(0) > NIT);
    }
    if (const std::optional<int> step = step_of_layer_change(line)) return cut_if(*step >= NIT);
    if (line == "Runtime statistics") return LineFate::ending;
    // Empty lines and unindented headings, the end text among them, go with what follows.
    return line.starts_with(' ') ? LineFate::keep : LineFate::undecided;
  };
}

}  // namespace

SnapshotOutput::SnapshotOutput(const Model& model, int JW, FileSet& files) : JW_(JW) {
  const WaterbodyOutput& settings = model.waterbodies(JW).outputs.snapshot;
  first_bottom_layer_ = deepest_bottom_layer(model.grid, settings.segments);
  file_ = &files.add({.name = settings.file_name, .judge = judge_by_step(model.time.NIT)});
}

void SnapshotOutput::write(const Model& model) const {
  const std::vector<int>& segments = model.waterbodies(JW_).outputs.snapshot.segments;
  file_->write(snapshot_header_page(model, JW_));
  write_snapshot_pages(*file_, model, JW_,
                       std::max(first_bottom_layer_, deepest_bottom_layer(model.grid, segments)));
}

}  // namespace pelmaridon
