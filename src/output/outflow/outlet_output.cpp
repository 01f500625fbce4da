/*
 * Finds the outlets at a segment and writes the flow, temperature and quality of what each one
 * releases. The caller gets the outlets from outlets_at and makes one OutletOutput from each,
 * which plans its files at once and writes a row to each of them on every call of write. Both
 * steps go through state_of, which brings the six kinds of outlet down to one elevation, one flow
 * and a pointer to the release in the model. An outlet that releases nothing still gets its rows,
 * filled with the missing value, so that all files of the outlet keep the same days.
 */
#include "output/outflow/outlet_output.hpp"

#include <array>
#include <string>

#include "output/value_list.hpp"
#include "support/text.hpp"

namespace pelmaridon {
namespace {

using Kind = ListedOutlet::Kind;

// The two decimals also decide which of the two row counts of the restart file applies to these
// files (see cut_rows_beyond_restart).
constexpr DayField day_field{.width = 8, .decimals = 2};

struct KindTexts {
  std::string_view in_file_name;
  std::string_view title;
};

/// In the order of the kinds.
constexpr std::array<KindTexts, 6> kind_texts{{
    {"str", "STR WITHDRAWAL AT SEG"},
    {"wd", "WITHDRAWAL AT SEG"},
    {"sp", "SPILLWAY WITHDRAWAL AT SEG"},
    {"pmp", "PUMP WITHDRAWAL AT SEG"},
    {"pipe", "PIPE WITHDRAWAL AT SEG"},
    {"gate", "GATE WITHDRAWAL AT SEG"},
}};

/// An outlet of any kind as it is now.
struct OutletState {
  double elevation = 0;              ///< [m]
  double flow = 0;                   ///< [m3/s]
  const Release* release = nullptr;  ///< none where no water was drawn in this step
};

/// A structure takes another slot or entry from step to step, as it and the others reverse.
OutletState state_of(const Model& model, const HydraulicStructure& structure, double elevation) {
  OutletState state{elevation, structure.flow};
  const Intake& intake = structure.intake;
  // The intake number counts the outlets of the upstream branch in one case and the withdrawals of
  // the whole model in the other, so the kind must be looked at before the number is used. Without
  // an intake the release stays null.
  if (intake.kind == Intake::Kind::outlet_slot) {
    state.release = &model.branches(structure.upstream.branch).outlets(intake.number).release;
  } else if (intake.kind != Intake::Kind::none) {
    state.release = &model.withdrawals(intake.number).release;
  }
  return state;
}

// Structures and withdrawals own their release, so their pointer is never null; the other four
// kinds borrow theirs through the intake and may have none. The pointer leads into the model, so
// the state is to be used before the model changes.
OutletState state_of(const Model& model, const ListedOutlet& outlet) {
  const HydraulicStructures& all = model.structures;
  const int n = outlet.number;
  switch (outlet.kind) {
    case Kind::structure: {
      // Structures are numbered anew in each branch, so the number finds one only together with
      // the branch.
      const OutletStructure& structure = model.branches(outlet.branch).outlets(n);
      return {structure.structure_elevation, structure.QSTR, &structure.release};
    }
    case Kind::withdrawal: {
      const Withdrawal& withdrawal = model.withdrawals(n);
      return {withdrawal.withdrawal_elevation, withdrawal.QWD, &withdrawal.release};
    }
    case Kind::spillway:
      return state_of(model, all.spillways(n), all.spillways(n).spillway_crest_elevation);
    case Kind::pump:
      return state_of(model, all.pumps(n), all.pumps(n).pump_centreline_elevation);
    case Kind::pipe:
      return state_of(model, all.pipes(n), all.pipes(n).pipe_upstream_invert);
    case Kind::gate:
      return state_of(model, all.gates(n), all.gates(n).gate_sill_elevation);
  }
  return {};
}

// The layout gives the release its full set of values before they are overwritten, so a row
// without a release has as many columns as any other.
Release no_release(const ConstituentLayout& layout) {
  Release release = make_release(layout);
  release.temperature = missing_value;
  release.concentration.fill(missing_value);
  release.derived.fill(missing_value);
  return release;
}

/// The title and the empty line under it.
Record heading(std::string_view title, int segment, double elevation) {
  Record line;
  line.padded(std::string(title) + std::to_string(segment), 60);
  line.text(" ELEV OF WITHDRAWAL CENTERLINE:");
  // The number is printed ten wide, stripped of its leading blanks and filled up again to nine, so
  // that it begins right after the colon.
  return line.padded(trim_left(fixed_format(10, 0).print(elevation)), 9).new_line();
}

}  // namespace

std::vector<ListedOutlet> outlets_at(const Model& model, int segment) {
  std::vector<ListedOutlet> outlets;
  for (const int JB : model.branches.numbers()) {
    const Branch& branch = model.branches(JB);
    // A structure has no segment of its own here: it counts as lying at the downstream segment of
    // its branch.
    if (branch.branch_downstream_segment != segment) continue;
    for (const int n : one_to(branch.structure_count)) outlets.push_back({Kind::structure, n, JB});
  }
  for (const int n : one_to(model.dimensions.withdrawal_count)) {
    if (model.withdrawals(n).IWD == segment) outlets.push_back({Kind::withdrawal, n});
  }
  const auto add_structures = [&](Kind kind, const auto& structures) {
    for (const int n : structures.numbers()) {
      // Only the upstream end counts, as that is where the water is drawn; a structure that merely
      // discharges into the segment is not listed.
      if (structures(n).upstream.segment == segment) outlets.push_back({kind, n});
    }
  };
  add_structures(Kind::spillway, model.structures.spillways);
  add_structures(Kind::pump, model.structures.pumps);
  add_structures(Kind::pipe, model.structures.pipes);
  add_structures(Kind::gate, model.structures.gates);
  return outlets;
}

OutletOutput::OutletOutput(const Model& model, const ListedOutlet& outlet, int segment, int JW,
                           FileSet& files)
    : outlet_(outlet), JW_(JW) {
  const KindTexts& texts = kind_texts[static_cast<std::size_t>(outlet.kind)];
  Record tag;
  // Structure 2 at segment 15 gives the tag "str2_seg15", and so the flow file
  // "qwo_str2_seg15.opt".
  tag.text(texts.in_file_name).integer(outlet.number).text("_seg").integer(segment);
  // All four files share one title, whose elevation is the one at the time of planning; write does
  // not renew it.
  const Record title = heading(texts.title, segment, state_of(model, outlet).elevation);
  files_ = plan_release_files(model, JW, tag.str(), {title, title, title, title}, day_field, files);
}

void OutletOutput::write(const Model& model) const {
  const OutletState state = state_of(model, outlet_);
  // A release is printed only with a flow to go with it. At zero flow the flow file shows 0.000,
  // and the others show the missing value rather than what the release still holds.
  const bool releases = state.release != nullptr && state.flow != 0;
  const Release release = releases ? *state.release : no_release(model.layout);
  const Record day = day_field.line(model.time.JDAY);
  // Each row is built on a copy of the day, because adding a value changes the record and the same
  // day opens the rows of all files.
  files_.flow->write(Record(day).fixed(state.flow, 8, 3));
  files_.temperature->write(Record(day).fixed(release.temperature, 8, 2));
  write_quality_rows(files_, model, JW_, day, release,
                     [](double value) { return fixed_format(8, 3).print(value); });
}

}  // namespace pelmaridon
