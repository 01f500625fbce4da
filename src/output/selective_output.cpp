/*
 * Writes the rows of selective withdrawal and settles, at construction, which old rows of its
 * files stay after a restart. The constructor gives the FileSet a plan (name, header, judge) for
 * each file, and write later adds one row to each. Header and row come from separate functions, so
 * they must agree on the number, order and width of the columns. The judges read the model's clock
 * when they are made, so JDAY and the next output day must be set before construction.
 */
#include "output/selective_output.hpp"

#include <limits>
#include <span>
#include <string>

#include "model/loop_cursors.hpp"
#include "output/day_field.hpp"

namespace pelmaridon {
namespace {

constexpr DayField outlet_day{.width = 10, .decimals = 4};
constexpr DayField volume_day{.width = 8, .decimals = 2};
constexpr Wrap volume_wrap{.per_line = 200, .indent = 0};

/// A row that shows the restart day goes if the restarted run is going to write it again.
LineJudge judge_rows(const Model& model, const DayField& field) {
  const double JDAY = model.time.JDAY;
  // Both days are compared as printed, because a file holds no more digits than its field. With a
  // next day of 100.004 and a JDAY of 100.001, two decimals make both 100.00 and the row goes;
  // four decimals keep them apart and it stays.
  const bool written_again =
      field.as_printed(model.selective.next_selective_output_day) <= field.as_printed(JDAY);
  return written_again ? field.cut_from(model.time) : field.cut_after(JDAY);
}

FilePlan outlet_plan(const Model& model, std::string name, Record title, int count) {
  title.item(count).item(" outlet temperatures").new_line().text("      JDAY");
  // Ten characters wide, like the values in outlet_row, and grouped by quantity: two outlets give
  // T, T, Q, Q, ELEVCL, ELEVCL.
  for (const char* heading : {"      T(C)", "   Q(m3/s)", "    ELEVCL"}) {
    title.list(1, count, [heading](Record& line, int) { line.text(heading); });
  }
  return {.name = std::move(name), .header = title, .judge = judge_rows(model, outlet_day)};
}

template <class Outlet>
Record outlet_row(double JDAY, std::span<const Outlet> outlets, double Outlet::*flow,
                  double Outlet::*elevation) {
  Record row = outlet_day.line(JDAY);
  for (const Outlet& outlet : outlets) row.fixed(outlet.release.temperature, 10, 2);
  for (const Outlet& outlet : outlets) row.fixed(outlet.*flow, 10, 2);
  for (const Outlet& outlet : outlets) row.fixed(outlet.*elevation, 10, 2);
  return row;
}

FilePlan volume_plan(const Model& model, int JW, int criteria) {
  Record header;
  header.text("jday    Volume    ");
  header.list(1, criteria, [](Record& line, int) { line.text("Volcrit      "); });
  // One more value than there are criteria, since volume_row puts the whole volume first.
  return {.name = "Volume_wb" + std::to_string(JW) + ".opt",
          .header = header,
          .judge = judge_wrapped_rows(1 + criteria, volume_wrap, judge_rows(model, volume_day))};
}

/// Of the water in a waterbody that is no warmer than `temperature` [m3].
double volume_within_criterion(const Model& model, int JW, double temperature) {
  const CellGeometry& geometry = model.geometry;
  double volume = 0;
  for (const LoopCursors at : each_branch(model, JW)) {
    for (const int I : at.segments()) {
      for (const int K : model.grid.wet_layers(at.KT, I)) {
        // Water exactly at the limit counts.
        if (model.heat.T2(K, I) > temperature) continue;
        const double area = K == at.KT ? geometry.cell_area_2(K, I) : geometry.layer_area(K, I);
        volume += area * model.grid.segment_length(I);
      }
    }
  }
  return volume;
}

Record volume_row(const Model& model, int JW, const VolumeCriteria& criteria) {
  Record row = volume_day.line(model.time.JDAY);
  return row.list(0, criteria.size(), volume_wrap, [&](Record& line, int n) {
    // Entry 0 has no limit, so no cell is skipped and the sum is the whole volume; the criteria
    // themselves count from 1.
    const double limit = n == 0 ? std::numeric_limits<double>::infinity() : criteria(n);
    line.general(volume_within_criterion(model, JW, limit), 12, 4);
  });
}

}  // namespace

SelectiveOutput::SelectiveOutput(const Model& model, const SelectiveControls& controls,
                                 FileSet& files)
    : criteria_(controls.volume_criterion_temperature) {
  for (const int JB : model.branches.numbers()) {
    const int count = model.branches(JB).structure_count;
    if (count == 0) continue;
    const std::string name = "str_br" + std::to_string(JB) + ".opt";
    const Record title = Record().item("Branch:").item(JB).item(" # of structures:");
    // The map keeps a reference, so the FileSet must outlive this object and must not move the
    // file.
    structure_files_.emplace(JB, files.add(outlet_plan(model, name, title, count)));
  }
  if (const int count = model.dimensions.withdrawal_count; count > 0) {
    const Record title = Record().item("Withdrawals: # of withdrawals:");
    withdrawal_file_ = &files.add(outlet_plan(model, "wd_out.opt", title, count));
  }
  for (const int JW : model.waterbodies.numbers()) {
    volume_files_.emplace(JW, files.add(volume_plan(model, JW, criteria_(JW).size())));
  }
}

void SelectiveOutput::write(const Model& model) const {
  const double JDAY = model.time.JDAY;
  for (const auto& [JB, file] : structure_files_) {
    const Branch& branch = model.branches(JB);
    // The same count as in the header, so the columns match even if the branch holds more outlets.
    file.write(outlet_row(JDAY, branch.outlets.first(branch.structure_count),
                          &OutletStructure::QSTR, &OutletStructure::structure_elevation));
  }
  if (withdrawal_file_) {
    withdrawal_file_->write(outlet_row(JDAY,
                                       model.withdrawals.first(model.dimensions.withdrawal_count),
                                       &Withdrawal::QWD, &Withdrawal::withdrawal_elevation));
  }
  for (const auto& [JW, file] : volume_files_) file.write(volume_row(model, JW, criteria_(JW)));
}

}  // namespace pelmaridon
