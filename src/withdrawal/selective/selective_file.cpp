/*
 * Reads the selective withdrawal input in one pass, card by card in file order: the output
 * interval, the towers, the blending groups, then the volume criteria. The first row of a tower or
 * group creates its item, and the tables after it fill in one row per item, so reading order and
 * list order must agree. Controls that are switched off are still read, with fewer checks, to keep
 * the reader in step, and are dropped afterwards. Only then are the target files of the remaining
 * controls opened and the controls checked together.
 */
#include "withdrawal/selective/selective_file.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "setup/card_reader.hpp"
#include "setup/field_bounds.hpp"
#include "withdrawal/selective/control_checks.hpp"

namespace pelmaridon {
namespace {

constexpr double default_blending_tolerance = 0.005;
constexpr double max_blending_tolerance = 0.1;
constexpr Wrap criterion_wrap{.per_line = 10};
constexpr int target_header_lines = 3;

/// The number of a structure in its branch, or of a withdrawal, which must exist.
constexpr natural::Bound outlet_number{
    .reason = "it names an outlet of the model",
    .source = "the structures of a branch, or the withdrawals, are numbered from 1",
    .words = "an outlet of the model"};
// The sign selects the source. What the number must exist in, the branches or the outflow output
// list, depends on the model, so read_monitor checks that.
constexpr natural::Bound monitor_location{
    .reason = "it names what the tower watches",
    .source = "0 for the tower's own release, a segment, or minus an outflow output",
    .words = "0, a segment, or minus an outflow output"};
constexpr natural::Bound blending_priority{
    .reason = "it orders the outlets, lower first",
    .source = "a priority from 0 on, or -1 for an outlet that is not blended",
    .words = "-1, or from 0 on"};
constexpr natural::Bound blended_outlets{.reason = "a group blends 2 to 10 outlets",
                                         .source = "the outlets of a blending group",
                                         .words = "2 to 10"};
constexpr natural::Bound tower_ports{
    .reason = "a tower has at most 10 ports", .source = "the ports of a tower", .words = "0 to 10"};

/// From 0 to 1 a share of the release, below 0 minus a flow.
constexpr natural::Bound least_flow{
    .low = -bounds::flow_m3s.high,
    .high = bounds::flow_m3s.high,
    .unit = " m3/s",
    .reason = bounds::flow_m3s.reason,
    .source =
        "a share of the release from 0 to 1, or minus a flow; the Amazon carries some "
        "210,000 m3/s in flood, more than any other river"};

// Each name must match the string that a reader below passes for the field. The period names are
// put together in read_period from "tower" or "group" and an ending, so a search for the whole
// name finds only this entry.
const auto selective_ranges = std::to_array<FieldRange>({
    {"tower_count", bounds::item_count},
    {"tower_branch", bounds::branch_number},
    {"tower_outlet", outlet_number},
    {"tower_port_count", tower_ports},
    {"tower_monitor_location", monitor_location},
    {"blending_group_count", bounds::item_count},
    {"group_branch", bounds::branch_number},
    {"group_outlet_count", blended_outlets},
    {"group_outlet", outlet_number},
    {"group_priority", blending_priority},
    {"volume_criterion_count", bounds::item_count},
    {"selective_output_interval", bounds::interval_days},
    {"tower_update_interval", bounds::interval_days},
    {"tower_start_day", bounds::julian_day},
    {"tower_end_day", bounds::julian_day},
    {"tower_target_temperature", natural::water_temperature},
    {"tower_port_elevation", bounds::elevation},
    {"tower_monitor_depth", bounds::depth_m},
    {"blending_update_interval", bounds::interval_days},
    {"blending_tolerance", bounds::share},
    {"group_start_day", bounds::julian_day},
    {"group_end_day", bounds::julian_day},
    {"group_target_temperature", natural::water_temperature},
    {"group_float_depth", bounds::depth_m},
    {"group_minimum_flow", least_flow},
    {"group_maximum_flow", bounds::flow_m3s},
    {"group_minimum_head", bounds::depth_m},
    {"group_maximum_head", bounds::depth_m},
    {"volume_criterion_temperature", natural::water_temperature},
});

/// Unlike those of the control file, a table without items has no data line.
template <class Item, class Read>
void read_table(CardReader& cards, std::string_view card, List<Item>& items, Read read) {
  // The heading is read even if `items` is empty; otherwise the next table would start at the
  // wrong line.
  cards.heading(card);
  for (Item& item : items) read(cards.next_row(), item);
}

/// A switch that only "OFF" clears.
bool read_unless_off(Row row, std::string_view name) {
  bool off = false;
  row.word(name, off, "OFF");
  return !off;
}

void read_outlet_kind(Row row, std::string_view name, OutletKind& kind) {
  row.choice(name, kind, {{"ST", OutletKind::structure}, {"WD", OutletKind::withdrawal}});
}

// `prefix` selects the set of field names: "tower" reads tower_start_day, "group" reads
// group_start_day.
void read_period(Row row, const std::string& prefix, ControlPeriod& period) {
  period.yearly = read_unless_off(row, prefix + "_yearly_dates_switch");
  row.real(prefix + "_start_day", period.start_day).real(prefix + "_end_day", period.end_day);
}

// Only a structure is found through its branch. For the other kinds the branch field is not looked
// at, and every value passes.
bool names_branch(const Model& model, const OutletId& id) {
  return id.kind != OutletKind::structure || model.branches.numbers().contains(id.branch);
}

bool names_outlet(const Model& model, const OutletId& id) {
  if (id.kind == OutletKind::structure) {
    // The branch is tested first because the lookup of its structure count needs a branch that
    // exists.
    return names_branch(model, id) &&
           one_to(model.branches(id.branch).structure_count).contains(id.number);
  }
  // Without a kind there is nothing to look up, so the number passes. A withdrawal must be in
  // range before it is looked up: with 3 withdrawals, number 4 fails at the first test. One that
  // belongs to no branch is refused too.
  return id.kind == OutletKind::none ||
         (one_to(model.dimensions.withdrawal_count).contains(id.number) &&
          model.withdrawals(id.number).withdrawal_branch != 0);
}

std::string_view missing_outlet_reason(const OutletId& id) {
  return id.kind == OutletKind::structure ? "the branch has no such outlet structure"
                                          : "no branch has such a withdrawal";
}

/// Reads the towers into `towers`, and checks what the run will use of them.
class TowerCards {
 public:
  TowerCards(const Model& model, List<Tower>& towers) : model_(model), towers_(towers) {}

  /// Tells whether the towers are on.
  bool read(CardReader& cards, double& update_interval) {
    int count = 0;
    // The switch has to be known before the first tower row, since read_tower and read_monitor
    // check the outlet, the port count and the monitor only if the towers are on.
    cards.single("tower control")
        .word("tower_control_switch", on_)
        .integer("tower_count", count)
        .real("tower_update_interval", update_interval);
    // read_tower appends one tower per row, so the list doubles as the counter and must come in
    // empty. The two tables after it go through the finished list.
    cards.heading("towers");
    while (towers_.size() < count) read_tower(cards.next_row());
    read_table(cards, "tower monitoring", towers_,
               [this](Row row, Tower& tower) { read_monitor(row, tower); });
    read_table(cards, "tower lowering", towers_, [](Row row, Tower& tower) {
      row.word("tower_auto_lowering_switch", tower.tower_auto_lowering_on);
    });
    return on_;
  }

 private:
  void read_tower(Row row) {
    // The later checks keep the list and this tower's number, which is the size after the append:
    // 3 for the third tower.
    Tower& tower = towers_.push_back({});
    // Whether the tower can act, and so uses its outlet, shows only at the end of the line.
    const auto if_used = [&towers = towers_, number = towers_.size(), on = on_](bool holds) {
      // `holds` is settled while the row is read, but can_act is asked only when the check runs,
      // after the period and the ports are in. A missing outlet thus stops only a tower that is on
      // and can act.
      return [&towers, number, on, holds] { return holds || !on || !towers(number).can_act(); };
    };
    OutletId& id = tower.outlet;
    read_outlet_kind(row.keep_place(tower.place), "tower_outlet_type", id.kind);
    row.integer("tower_branch", id.branch);
    row.require_later(if_used(names_branch(model_, id)), "there is no such branch");
    row.integer("tower_outlet", id.number);
    row.require_later(if_used(names_outlet(model_, id)), missing_outlet_reason(id));
    read_period(row, "tower", tower.period);

    int ports = 0;
    row.real("tower_target_temperature", tower.target.temperature)
        .integer("tower_port_count", ports);
    // With the towers off a larger count passes, and the list is cut to the limit instead: 12
    // ports give 10 elevations, and the rest of the row is left unread.
    row.require(!on_ || ports <= max_tower_ports, "a tower has at most 10 ports");
    tower.tower_port_elevation = List<double>(std::min(ports, max_tower_ports));
    for (double& port : tower.tower_port_elevation) row.real("tower_port_elevation", port);
  }

  void read_monitor(Row row, Tower& tower) const {
    const bool used = on_ && tower.can_act();
    // These are references because the fields are read only further down; copies made here would
    // hold the values from before the read.
    const int& location = tower.tower_monitor_location;
    const double& depth = tower.tower_monitor_depth;

    row.integer("tower_monitor_location", tower.tower_monitor_location);
    if (used && location > 0) {
      row.require(branch_of_segment(model_.branches, location) != 0, "lies in no branch");
    } else if (used) {
      // The signed size lets the limit be negated. With 3 output segments, -3 is the last position
      // accepted and -4 is refused.
      row.require(location >= -std::ssize(model_.outputs.withdrawal_output_segments),
                  "the list of outflow output segments has no such position");
    }
    row.real("tower_monitor_depth", tower.tower_monitor_depth);
    if (used && location > 0 && depth < 0) {
      // The tower later cuts the fraction off to get the layer. With 40 layers, -40.5 still means
      // layer 40, while -41 is refused, and so is -0.5, which would become layer 0.
      row.require(-depth >= 1 && -depth < model_.dimensions.layer_count + 1,
                  "a negative depth names a layer, and there is no such layer");
    }
    row.word("tower_dynamic_switch", tower.target.dynamic_on);
  }

  const Model& model_;
  List<Tower>& towers_;
  bool on_ = false;
};

// Throws for a count outside the limits, and is called only when blending is on. The message
// spells out ten, so it has to change together with max_group_outlets.
void check_outlet_count(int count, int group, const Place& place) {
  if (count >= 2 && count <= max_group_outlets) return;
  const std::string bound = count < 2 ? "Less than two" : "More than ten";
  throw RunError(control_error(
      "ERROR-- " + bound + " outlets specified for blending group " + std::to_string(group),
      place));
}

BlendingGroup read_group(Row row, int number, bool on, const Model& model) {
  BlendingGroup group{.number = number};
  Place place;
  read_outlet_kind(row.keep_place(place), "group_outlet_type", group.kind);
  // Kind and branch stand once per group. They are copied into every member below, so that the
  // "group outlets" table has only the numbers left to read.
  OutletId id{.kind = group.kind};
  row.integer("group_branch", id.branch);
  // Checked at once, unlike a tower's branch, because the switch alone decides whether it matters.
  row.require(!on || names_branch(model, id), "there is no such branch");
  read_period(row, "group", group.period);
  row.real("group_target_temperature", group.target.temperature)
      .word("group_dynamic_switch", group.target.dynamic_on);
  group.group_above_surface_on = read_unless_off(row, "group_above_surface_switch");

  int count = 0;
  row.integer("group_outlet_count", count).word("group_even_split", group.group_even_split);
  if (on) check_outlet_count(count, number, place);
  // The cut matters only with blending off, where the count went unchecked: 14 outlets become 10
  // members. The size set here decides how many values each later table reads for this group.
  group.outlets = List<GroupOutlet>(std::min(count, max_group_outlets), {.outlet = id});
  return group;
}

void read_group_tables(CardReader& cards, List<BlendingGroup>& groups, bool on,
                       const Model& model) {
  // Reads one real per member into the field that the member pointer selects. `name` is also the
  // key into the table of ranges.
  const auto read_reals = [&](std::string_view card, std::string_view name, auto field) {
    read_table(cards, card, groups, [&](Row row, BlendingGroup& group) {
      for (GroupOutlet& member : group.outlets) row.real(name, member.*field);
    });
  };

  read_table(cards, "group outlets", groups, [&](Row row, BlendingGroup& group) {
    row.keep_place(group.outlets_place);
    for (GroupOutlet& member : group.outlets) {
      row.integer("group_outlet", member.outlet.number);
      row.require(!on || names_outlet(model, member.outlet), missing_outlet_reason(member.outlet));
    }
  });
  // The calls from here on follow the order of the tables in the file, where the maximum flows
  // come last, apart from the minimum flows.
  read_reals("floating depths", "group_float_depth", &GroupOutlet::group_float_depth);
  read_reals("minimum flows", "group_minimum_flow", &GroupOutlet::group_minimum_flow);
  read_table(cards, "priorities", groups, [](Row row, BlendingGroup& group) {
    row.keep_place(group.priorities_place);
    for (GroupOutlet& member : group.outlets) row.integer("group_priority", member.group_priority);
  });
  read_reals("minimum heads", "group_minimum_head", &GroupOutlet::group_minimum_head);
  read_reals("maximum heads", "group_maximum_head", &GroupOutlet::group_maximum_head);
  read_reals("maximum flows", "group_maximum_flow", &GroupOutlet::group_maximum_flow);
}

/// Tells whether blending is on.
bool read_blending(CardReader& cards, SelectiveControls& controls, const Model& model) {
  bool on = false;
  int count = 0;
  double tolerance = 0;
  cards.single("blending control")
      .word("blending_switch", on)
      .integer("blending_group_count", count)
      .real("blending_update_interval", controls.blending_update_interval)
      .real("blending_tolerance", tolerance);
  // Zero asks for the default, and larger values are capped: 0 becomes 0.005, 0.05 stays, and 0.5
  // becomes 0.1.
  controls.blending_tolerance =
      tolerance > 0 ? std::min(tolerance, max_blending_tolerance) : default_blending_tolerance;

  cards.heading("blending groups");
  for (const int number : one_to(count)) {
    controls.groups.push_back(read_group(cards.next_row(), number, on, model));
  }
  read_group_tables(cards, controls.groups, on, model);
  return on;
}

// Turns the table around: the file goes criterion by criterion with a value for each waterbody,
// while the result holds a list of criteria for each waterbody. Two criteria and three waterbodies
// give three lists of two temperatures.
List<VolumeCriteria> read_volume_criteria(CardReader& cards, int waterbody_count) {
  List<VolumeCriteria> waterbodies(waterbody_count);
  int count = 0;
  cards.single("volume criteria").integer("volume_criterion_count", count);
  cards.heading("criterion temperatures");
  const auto read_temperature = [](Row row, VolumeCriteria& criteria) {
    // The new entry is appended first, and the value is then read straight into it.
    row.real("volume_criterion_temperature", criteria.push_back(0));
  };
  for (int criterion = 0; criterion < count; ++criterion) {
    cards.fields(cards.next_row(), waterbodies, read_temperature, criterion_wrap);
  }
  return waterbodies;
}

template <class Control>
void open_targets(List<Control>& controls, const Directory& directory, const std::string& stem) {
  // The number in the file name is the position in the list, so the third tower with a dynamic
  // target reads "dynselective3.npt". Serves towers and groups alike, as both have a `target`.
  for (const int number : controls.numbers()) {
    Target& target = controls(number).target;
    if (!target.dynamic_on) continue;
    TextReader file(directory, stem + std::to_string(number) + ".npt");
    file.skip_lines(target_header_lines, "header");
    // A target of the water's temperature, judged value by value and as a whole, as an inflow's.
    ValueRange range = natural::range_of(natural::water_temperature, 1);
    range.whole = WholeSeries::water_temperature;
    target.series.emplace(std::move(file), RecordLayout{.names = {"target_temperature"},
                                                        .ranges = {std::move(range)}});
  }
}

}  // namespace

// The same table goes to the CardReader below, so a limit changed there holds for both.
FieldTable selective_file_ranges() { return selective_ranges; }

// The model must already have its branches, withdrawals, output segments and waterbodies, because
// the outlets and monitors are checked against them and the criteria are sized by them.
SelectiveControls read_selective_file(const Model& model, const Directory& directory,
                                      Warnings& warnings) {
  SelectiveControls controls;
  TextReader file(directory, "hm_selective.npt");
  // Has to come before the reader is moved into the CardReader. It is given the address of the
  // caller's warnings, not a copy.
  file.warn_to(&warnings.input);
  CardReader cards(std::move(file), {selective_ranges});
  cards.skip_lines(1);
  cards.single("output").real("selective_output_interval", controls.selective_output_interval);
  const bool towers_on =
      TowerCards(model, controls.towers).read(cards, controls.tower_update_interval);
  const bool blending_on = read_blending(cards, controls, model);
  controls.volume_criterion_temperature = read_volume_criteria(cards, model.waterbodies.size());
  cards.finish();

  // An empty list is how the time step recognises that a control is off. Clearing before
  // open_targets also means that no target file is needed for a control that is switched off.
  if (!towers_on) controls.towers.clear();
  if (!blending_on) controls.groups.clear();
  open_targets(controls.towers, directory, "dynselective");
  open_targets(controls.groups, directory, "dynsplit_selective");
  // Comes last, so that it sees only the controls that remain, with their target series in place.
  check_controls(controls, warnings);
  return controls;
}

}  // namespace pelmaridon
