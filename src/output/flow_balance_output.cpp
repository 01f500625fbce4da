#include "output/flow_balance_output.hpp"

#include <algorithm>
#include <array>

#include "output/day_field.hpp"

namespace pelmaridon {
namespace {

constexpr DayField day_field{.width = 10, .decimals = 3};

constexpr std::array printed_terms{
    &VolumeBalance::VOLIN, &VolumeBalance::volpr, &VolumeBalance::volout, &VolumeBalance::volwd,
    &VolumeBalance::VOLEV, &VolumeBalance::voldt, &VolumeBalance::voltrb,
};

/// A row shows the day at the start of its step, so one of the restart day is not yet written.
LineJudge cut_from_unrounded(double restart_day) {
  return [restart_day](std::string_view line) {
    const std::optional<double> day = day_field.read(line);
    return cut_if(day && *day >= restart_day);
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
      .judge = cut_from_unrounded(model.time.JDAY),
  });
}

void FlowBalanceOutput::write_due_rows(const Model& model) const {
  // Rounded as the clock will round it, or a date on the very end of a step could lose its row.
  const double end_of_step = (model.time.elapsed_seconds + model.time.DLT) / seconds_per_day;
  for (const int JW : model.waterbodies.numbers()) {
    const Waterbody& waterbody = model.waterbodies(JW);
    if (waterbody.balance.volume_balance_on && waterbody.outputs.contour.due(end_of_step)) {
      file_->write(row(model, JW));
    }
  }
}

}  // namespace pelmaridon
