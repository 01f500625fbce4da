#include "output/flow_balance_output.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "output/day_field.hpp"
#include "support/number_parser.hpp"
#include "support/text.hpp"

namespace pelmaridon {
namespace {

constexpr DayField day_field{.width = 10, .decimals = 3};

constexpr std::array printed_terms{
    &VolumeBalance::VOLIN, &VolumeBalance::volpr, &VolumeBalance::volout, &VolumeBalance::volwd,
    &VolumeBalance::VOLEV, &VolumeBalance::voldt, &VolumeBalance::voltrb,
};

constexpr int waterbody_first_column = 13;
constexpr int waterbody_width = 3;

std::optional<int> waterbody_of(std::string_view line) {
  return parse_integer(
      columns(line, waterbody_first_column, waterbody_first_column + waterbody_width - 1));
}

/// A row shows the day at the start of its step, so with steps shorter than the printed day's last
/// digit the rows that show the restart day can come from before the restart as well as after it.
/// The restart file tells how many of these each waterbody had written; the first row beyond them
/// is the first that the restarted run writes again.
LineJudge cut_rows_beyond_restart(const Model& model) {
  const double restart_day = day_field.as_printed(model.time.JDAY);
  std::vector<int> rows_left(model.waterbodies.size() + 1, 0);
  for (const int JW : model.waterbodies.numbers()) {
    const WaterbodyOutputs& outputs = model.waterbodies(JW).outputs;
    if (outputs.flow_balance_day_shown == restart_day) {
      rows_left[JW] = outputs.flow_balance_rows_of_day;
    }
  }
  return [restart_day, rows_left = std::move(rows_left)](std::string_view line) mutable {
    const std::optional<double> day = day_field.read(line);
    if (!day || *day != restart_day) return cut_if(day && *day > restart_day);
    const std::optional<int> JW = waterbody_of(line);
    if (!JW || *JW < 1 || *JW >= std::ssize(rows_left)) return LineFate::keep;
    return cut_if(rows_left[*JW]-- <= 0);
  };
}

/// For a restart file that does not tell how far the rows had come: a row that shows the restart
/// day goes when its waterbody's next row falls due within a step of the last start of a step that
/// still shows that day. Steps and intervals can meet so that this keeps a row too many or too few.
LineJudge cut_rows_written_again(const Model& model) {
  const double restart_day = day_field.as_printed(model.time.JDAY);
  const double last_start_shown = restart_day + 0.5 * std::pow(10.0, -day_field.decimals);
  const double reach = last_start_shown + model.time.DLT / seconds_per_day;
  std::vector<bool> written_again(model.waterbodies.size() + 1, false);
  for (const int JW : model.waterbodies.numbers()) {
    const Waterbody& waterbody = model.waterbodies(JW);
    written_again[JW] = waterbody.balance.volume_balance_on && waterbody.outputs.contour.due(reach);
  }
  return [restart_day, written_again = std::move(written_again)](std::string_view line) {
    const std::optional<double> day = day_field.read(line);
    if (!day || *day != restart_day) return cut_if(day && *day > restart_day);
    const std::optional<int> JW = waterbody_of(line);
    return cut_if(JW && *JW >= 1 && *JW < std::ssize(written_again) && written_again[*JW]);
  };
}

Record row(const Model& model, int JW) {
  Record row = day_field.line(model.time.JDAY);
  row.text(", ").integer(JW, 3).text(",");
  for (const auto term : printed_terms) {
    double sum = 0;
    for (const int JB : model.waterbodies(JW).branches()) sum += model.branches(JB).volumes.*term;
    row.skip(1).exponent(sum, 16, 8).text(",");
  }
  return row;
}

}  // namespace

FlowBalanceOutput::FlowBalanceOutput(const Model& model, FileSet& files) {
  const auto keeps_balance = [](const Waterbody& each) { return each.balance.volume_balance_on; };
  if (std::ranges::none_of(model.waterbodies, keeps_balance)) return;
  file_ = &files.add({
      .name = "flowbal.opt",
      .header = Record().item("JDAY,WB,VOLIN(m3),volpr(m3),volout(m3),volwd,volev,voldt,voltrb"),
      .judge = model.outputs.flow_balance_rows_restored ? cut_rows_beyond_restart(model)
                                                        : cut_rows_written_again(model),
  });
}

void FlowBalanceOutput::write_due_rows(Model& model) const {
  // Rounded as the clock will round it, or a date on the very end of a step could lose its row.
  const double end_of_step = schedule_day(
      (model.time.elapsed_seconds + model.time.DLT) / seconds_per_day, model.time.end_day);
  const double day_shown = day_field.as_printed(model.time.JDAY);
  for (const int JW : model.waterbodies.numbers()) {
    Waterbody& waterbody = model.waterbodies(JW);
    if (waterbody.balance.volume_balance_on && waterbody.outputs.contour.due(end_of_step)) {
      file_->write(row(model, JW));
      WaterbodyOutputs& outputs = waterbody.outputs;
      const bool same_day =
          outputs.flow_balance_rows_of_day > 0 && outputs.flow_balance_day_shown == day_shown;
      outputs.flow_balance_rows_of_day = same_day ? outputs.flow_balance_rows_of_day + 1 : 1;
      outputs.flow_balance_day_shown = day_shown;
    }
  }
}

}  // namespace pelmaridon
