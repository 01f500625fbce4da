/*
 * Reads the cards for outlets, pipes, spillways, gates, pumps, blocked cells, withdrawals and
 * tributaries into the Model, and supplies ranges for their numeric fields. read_structure_cards
 * calls a reader for each group, which hands the CardReader a card name, the records to fill and a
 * lambda that takes the fields of a row in order. They share one CardReader, so the order of calls
 * is the order in which cards are taken. Field names tie ranges and readers together: those built
 * from a kind such as "gate" have to match the names in the table.
 */
#include <array>
#include <string>

#include "setup/control_cards.hpp"
#include "setup/field_bounds.hpp"
#include "setup/storage.hpp"

namespace pelmaridon {

FieldTable structure_card_ranges() {
  using namespace bounds;
  // Static, so the table is built on the first call and stays in place for later ones. The entry
  // for structure_count has words but no numbers, since its upper bound is a dimension of the
  // model, which read_outlet_cards passes to count.
  static const auto table = std::to_array<FieldRange>({
      {"structure_count",
       {.reason = "a branch has no more slots",
        .source = "the outlets of a branch",
        .words = "0 to structure_slots_per_branch"}},
      {"structure_top_layer", layer_number},
      {"structure_bottom_layer", layer_number},
      {"pipe_upstream_segment", branch_segment},
      {"pipe_downstream_segment", outer_segment},
      {"spillway_upstream_segment", branch_segment},
      {"spillway_downstream_segment", outer_segment},
      {"gate_upstream_segment", branch_segment},
      {"gate_downstream_segment", outer_segment},
      {"pump_upstream_segment", branch_segment},
      {"pump_downstream_segment", outer_segment},
      {"pipe_upstream_top_layer", layer_number},
      {"pipe_upstream_bottom_layer", layer_number},
      {"pipe_downstream_top_layer", layer_number},
      {"pipe_downstream_bottom_layer", layer_number},
      {"spillway_upstream_top_layer", layer_number},
      {"spillway_upstream_bottom_layer", layer_number},
      {"spillway_downstream_top_layer", layer_number},
      {"spillway_downstream_bottom_layer", layer_number},
      {"gate_upstream_top_layer", layer_number},
      {"gate_upstream_bottom_layer", layer_number},
      {"gate_downstream_top_layer", layer_number},
      {"gate_downstream_bottom_layer", layer_number},
      {"pump_top_layer", layer_number},
      {"pump_bottom_layer", layer_number},
      {"pipe_gas_equation", option_number},
      {"spillway_gas_equation", option_number},
      {"gate_gas_equation", option_number},
      {"blocked_cell_segment", segment_number},
      {"blocked_cell_top_layer", layer_number},
      {"blocked_cell_bottom_layer", layer_number},
      {"IWD", branch_segment},
      {"withdrawal_top_layer", layer_number},
      {"withdrawal_bottom_layer", layer_number},
      {"ITR", branch_segment},
      {"structure_elevation", elevation},
      {"structure_width", width_m},
      {"pipe_upstream_top_elevation", elevation},
      {"pipe_upstream_bottom_elevation", elevation},
      {"pipe_downstream_top_elevation", elevation},
      {"pipe_downstream_bottom_elevation", elevation},
      {"spillway_upstream_top_elevation", elevation},
      {"spillway_upstream_bottom_elevation", elevation},
      {"spillway_downstream_top_elevation", elevation},
      {"spillway_downstream_bottom_elevation", elevation},
      {"gate_upstream_top_elevation", elevation},
      {"gate_upstream_bottom_elevation", elevation},
      {"gate_downstream_top_elevation", elevation},
      {"gate_downstream_bottom_elevation", elevation},
      {"pump_top_elevation", elevation},
      {"pump_bottom_elevation", elevation},
      {"pipe_gas_coefficient_a", coefficient},
      {"pipe_gas_coefficient_b", coefficient},
      {"pipe_gas_coefficient_c", coefficient},
      {"spillway_gas_coefficient_a", coefficient},
      {"spillway_gas_coefficient_b", coefficient},
      {"spillway_gas_coefficient_c", coefficient},
      {"gate_gas_coefficient_a", coefficient},
      {"gate_gas_coefficient_b", coefficient},
      {"gate_gas_coefficient_c", coefficient},
      {"pipe_upstream_invert", elevation},
      {"pipe_downstream_invert", elevation},
      {"pipe_diameter",
       {.low = 0.0,
        .high = 100.0,
        .unit = " m",
        .reason = "no pipe or culvert is so wide; is it in mm or feet?",
        .source = "the largest tunnels that carry water are some 15 m across"}},
      {"pipe_length", length_m},
      {"pipe_manning_n",
       {.low = 0.0,
        .high = 1.0,
        .unit = " s/m^(1/3)",
        .reason = "no conduit is so rough; is it 1/n, Strickler's coefficient?",
        .source = "Manning's n of pipes and culverts is 0.009 to 0.03, of the roughest channels "
                  "some 0.2 (Chow, Open-Channel Hydraulics, 1959)"}},
      {"pipe_minor_loss",
       {.low = 0.0,
        .high = 100.0,
        .reason = "the losses of the fittings of a pipe are far smaller; is it in another column?",
        .source = "the loss coefficients of an entrance, an exit and bends sum to some 0.5 to 5"}},
      {"spillway_crest_elevation", elevation},
      {"spillway_free_coefficient", coefficient},
      {"spillway_free_exponent", exponent},
      {"spillway_submerged_coefficient", coefficient},
      {"spillway_submerged_exponent", exponent},
      {"gate_sill_elevation", elevation},
      {"gate_free_orifice_coefficient", coefficient},
      {"gate_free_orifice_head_exponent", exponent},
      {"gate_free_orifice_opening_exponent", exponent},
      {"gate_submerged_orifice_coefficient", coefficient},
      {"gate_submerged_orifice_head_exponent", exponent},
      {"gate_submerged_orifice_opening_exponent", exponent},
      {"gate_free_weir_coefficient", coefficient},
      {"gate_free_weir_exponent", exponent},
      {"gate_submerged_weir_coefficient", coefficient},
      {"gate_submerged_weir_exponent", exponent},
      {"pump_centreline_elevation", elevation},
      {"pump_start_day", julian_day},
      {"pump_end_day", julian_day},
      {"pump_on_elevation", elevation},
      {"pump_off_elevation", elevation},
      {"pump_flow", flow_m3s},
      {"withdrawal_elevation", elevation},
      {"tributary_top_elevation", elevation},
      {"tributary_bottom_elevation", elevation},
  });
  return table;
}

namespace {

constexpr std::string_view in_no_branch =
    "must be a segment of a branch; a boundary segment is none";

// Reads a segment number and refuses one that belongs to no branch, for which branch_of_segment
// gives 0. Since C++17 the call to integer is complete before the arguments of require are
// evaluated, so segment already holds the new value when it is looked up. The branches must have
// their segments by then. The Row is returned so that the caller can go on with the next field.
Row read_branch_segment(Row row, std::string_view name, const Model& model, int& segment) {
  return row.integer(name, segment)
      .require(branch_of_segment(model.branches, segment) != 0, in_no_branch);
}

// Sets only the rule; the two elevations that SPECIFY needs are read by the caller, for
// tributaries from later cards. A word other than these two is let through, with the text in
// otherwise to tell what follows from it.
Row read_placement_rule(Row row, std::string_view name, InflowPlacement& placement) {
  using enum InflowPlacement::Rule;
  return row.choice(name, placement.rule,
                    {{"DENSITY", by_density}, {"SPECIFY", between_elevations}},
                    {.otherwise = "so the flow is spread over the water column", .any_word = true});
}

// The card of counts has to come first, as it gives each branch a list of the right length; the
// later cards only fill fields of the outlets in those lists.
void read_outlet_cards(CardReader& cards, Model& model) {
  const GridDimensions& size = model.dimensions;
  cards.table("outlet counts", model.branches, [&](Row row, Branch& branch) {
    int& count = branch.structure_count;
    // The memory is checked before the list below is made. The estimate takes this count for every
    // branch: 3 outlets where there are 4 branches are weighed as 12.
    row.count("structure_count", count, "structure_slots_per_branch",
              size.structure_slots_per_branch)
        .require(fits_in_memory(model_bytes(size) + outlet_bytes(size, count)), too_large);
    branch.outlets = List<OutletStructure>(count);
  });

  // Here a row belongs to a branch, and each of its outlets takes one field of it. next_row is
  // called for a branch without outlets too, so such a branch still has its row in the card.
  const auto outlet_lists = [&](std::string_view card, auto read) {
    cards.heading(card);
    for (Branch& branch : model.branches) cards.fields(cards.next_row(), branch.outlets, read);
  };
  outlet_lists("outlet interpolation", [](Row row, OutletStructure& outlet) {
    row.word("interpolate_structure_word", outlet.structure_interpolate);
  });
  outlet_lists("outlet top layers", [](Row row, OutletStructure& outlet) {
    row.integer("structure_top_layer", outlet.structure_top_layer);
  });
  outlet_lists("outlet bottom layers", [](Row row, OutletStructure& outlet) {
    row.integer("structure_bottom_layer", outlet.structure_bottom_layer);
  });
  // The width that a line sink needs comes from a later card, so it is not yet known here.
  outlet_lists("outlet sink types", [](Row row, OutletStructure& outlet) {
    row.word(
        "structure_sink_word", outlet.structure_point_sink, "POINT",
        {.otherwise = "so it is a line sink as wide as its structure_width", .any_word = true});
  });
  outlet_lists("outlet elevations", [](Row row, OutletStructure& outlet) {
    row.real("structure_elevation", outlet.structure_elevation)
        .keep_field_place(outlet.elevation_place);
  });
  outlet_lists("outlet widths", [](Row row, OutletStructure& outlet) {
    row.real("structure_width", outlet.structure_width);
  });
}

// What the four kinds of structure have in common. Their field names begin with the kind.

Row read_segments(Row row, const std::string& kind, const Model& model,
                  HydraulicStructure& structure) {
  StructureEnd& downstream = structure.downstream;
  row.keep_place(structure.place);
  return read_branch_segment(row, kind + "_upstream_segment", model, structure.upstream.segment)
      .integer(kind + "_downstream_segment", downstream.segment)
      .require(!downstream.in_model() || branch_of_segment(model.branches, downstream.segment) != 0,
               in_no_branch);
}

// DOWN sets lateral to false, so the flag is the reverse of the word in the card. The Row is
// returned because pipes and pumps have one more field after this one.
Row read_position(Row row, const std::string& kind, HydraulicStructure& structure) {
  return row.choice(
      kind + "_position_word", structure.lateral, {{"DOWN", false}},
      {.otherwise = "so it is a lateral withdrawal from its upstream segment", .any_word = true});
}

/// How water is delivered at one end, and from which layers it is drawn at one.
void read_limits(Row row, const std::string& prefix, InflowPlacement& placement,
                 StructureEnd& intake) {
  // The placement and the intake may belong to different ends, as they do for a pump. All five
  // fields are read whatever the rule is, so the elevations are taken even with DENSITY. The
  // prefix "gate_upstream" gives gate_upstream_top_layer, a name that the range table holds as
  // well.
  read_placement_rule(row, prefix + "_placement_word", placement)
      .real(prefix + "_top_elevation", placement.top_elevation)
      .real(prefix + "_bottom_elevation", placement.bottom_elevation)
      .integer(prefix + "_top_layer", intake.top_layer)
      .integer(prefix + "_bottom_layer", intake.bottom_layer);
}

// Reads the upstream ends of all structures of a kind, then the downstream ends from a card of
// their own. The list type is left open so that pipes, spillways and gates can share the code; the
// lambdas need no more than the common HydraulicStructure.
void read_end_cards(CardReader& cards, const std::string& kind, auto& structures) {
  cards.table(kind + " upstream ends", structures, [&](Row row, HydraulicStructure& structure) {
    read_limits(row, kind + "_upstream", structure.upstream.placement, structure.upstream);
  });
  cards.table(kind + " downstream ends", structures, [&](Row row, HydraulicStructure& structure) {
    read_limits(row, kind + "_downstream", structure.downstream.placement, structure.downstream);
  });
}

// Works for any structure with a gas member, so the lambda takes its structure by auto and not as
// a HydraulicStructure. The equation and the three coefficients are read even when the switch is
// off.
void read_gas_card(CardReader& cards, const std::string& kind, auto& structures) {
  cards.table(kind + " gas transfer", structures, [&](Row row, auto& structure) {
    GasTransferCoefficients& gas = structure.gas;
    row.word(kind + "_gas_switch", gas.gas_on)
        .integer(kind + "_gas_equation", gas.gas_equation)
        .real(kind + "_gas_coefficient_a", gas.gas_coefficient_a)
        .real(kind + "_gas_coefficient_b", gas.gas_coefficient_b)
        .real(kind + "_gas_coefficient_c", gas.gas_coefficient_c);
  });
}

void read_pipe_cards(CardReader& cards, Model& model) {
  cards.table("pipes", model.structures.pipes, [&](Row row, Pipe& pipe) {
    // The diameter has to be read before the length, whose check looks at it: a pipe of diameter 0
    // may have length 0, but one of 1.5 m with length 0 is refused. keep_field_place comes right
    // after the upstream invert, as it is the place of this field that goes into elevation_place.
    read_segments(row, "pipe", model, pipe)
        .real("pipe_upstream_invert", pipe.pipe_upstream_invert)
        .keep_field_place(pipe.elevation_place)
        .real("pipe_downstream_invert", pipe.pipe_downstream_invert)
        .real("pipe_diameter", pipe.pipe_diameter)
        .require(pipe.pipe_diameter >= 0, "must not be negative")
        .real("pipe_length", pipe.pipe_length)
        .require(pipe.pipe_length > 0 || pipe.pipe_diameter == 0, "must be above 0")
        .real("pipe_manning_n", pipe.pipe_manning_n)
        .real("pipe_minor_loss", pipe.pipe_minor_loss);
    read_position(row, "pipe", pipe).word("pipe_dynamic_switch", pipe.pipe_dynamic_on);
  });
  read_end_cards(cards, "pipe", model.structures.pipes);
}

void read_spillway_cards(CardReader& cards, Model& model) {
  cards.table("spillways", model.structures.spillways, [&](Row row, Spillway& spillway) {
    read_segments(row, "spillway", model, spillway)
        .real("spillway_crest_elevation", spillway.spillway_crest_elevation)
        .keep_field_place(spillway.elevation_place)
        .real("spillway_free_coefficient", spillway.free.coefficient)
        .real("spillway_free_exponent", spillway.free.exponent)
        .real("spillway_submerged_coefficient", spillway.submerged.coefficient)
        .real("spillway_submerged_exponent", spillway.submerged.exponent);
    read_position(row, "spillway", spillway);
  });
  read_end_cards(cards, "spillway", model.structures.spillways);
  read_gas_card(cards, "spillway", model.structures.spillways);
}

void read_gate_cards(CardReader& cards, Model& model) {
  List<Gate>& gates = model.structures.gates;
  cards.table("gates", gates, [&](Row row, Gate& gate) {
    // An orifice law has two exponents, one for the head and one for the opening, so free and
    // submerged flow take three numbers each; the weir laws on the next card take two.
    read_segments(row, "gate", model, gate)
        .real("gate_sill_elevation", gate.gate_sill_elevation)
        .keep_field_place(gate.elevation_place)
        .real("gate_free_orifice_coefficient", gate.free_orifice.coefficient)
        .real("gate_free_orifice_head_exponent", gate.free_orifice.head_exponent)
        .real("gate_free_orifice_opening_exponent", gate.free_orifice.opening_exponent)
        .real("gate_submerged_orifice_coefficient", gate.submerged_orifice.coefficient)
        .real("gate_submerged_orifice_head_exponent", gate.submerged_orifice.head_exponent)
        .real("gate_submerged_orifice_opening_exponent", gate.submerged_orifice.opening_exponent);
    read_position(row, "gate", gate);
  });
  cards.table("gate weir flow and control", gates, [](Row row, Gate& gate) {
    using enum GateControl;
    row.real("gate_free_weir_coefficient", gate.free_weir.coefficient)
        .real("gate_free_weir_exponent", gate.free_weir.exponent)
        .real("gate_submerged_weir_coefficient", gate.submerged_weir.coefficient)
        .real("gate_submerged_weir_exponent", gate.submerged_weir.exponent)
        .choice("gate_control_word", gate.gate_control,
                {{"B", opening_b}, {"FLOW", flow}, {"ZGT", sill_elevation}},
                {.otherwise = "so the gate file gives its opening", .any_word = true})
        .word("gate_interpolation_switch", gate.gate_interpolate);
  });
  read_end_cards(cards, "gate", gates);
  read_gas_card(cards, "gate", gates);
}

void read_pump_cards(CardReader& cards, Model& model) {
  cards.table("pumps", model.structures.pumps, [&](Row row, Pump& pump) {
    read_segments(row, "pump", model, pump)
        .real("pump_centreline_elevation", pump.pump_centreline_elevation)
        .keep_field_place(pump.elevation_place)
        .real("pump_start_day", pump.pump_start_day)
        .real("pump_end_day", pump.pump_end_day)
        .real("pump_on_elevation", pump.pump_on_elevation)
        .real("pump_off_elevation", pump.pump_off_elevation)
        .real("pump_flow", pump.pump_flow);
    read_position(row, "pump", pump).word("pump_dynamic_switch", pump.pump_dynamic_on);
  });
  cards.table("pump ends", model.structures.pumps, [](Row row, Pump& pump) {
    // A pump has one card for both ends. Water is drawn at the upstream end and delivered at the
    // downstream one, so the layers go to upstream and the placement to downstream, and the prefix
    // names neither end.
    read_limits(row, "pump", pump.downstream.placement, pump.upstream);
  });
}

// The list grows with the first card, by one entry for each row; the other two cards go over the
// entries that are there, so they must come later.
void read_blocked_cell_cards(CardReader& cards, Model& model) {
  const GridDimensions& size = model.dimensions;
  List<BlockedCells>& blocked = model.grid.blocked_cells;
  cards.list("blocked segments", one_to(size.blocked_cell_count), [&](Row row, int /*number*/) {
    // The reference is used only while this row is read, before the next push_back could move the
    // entries.
    int& segment = blocked.push_back({}).blocked_cell_segment;
    // Any segment of the grid will do here, not only those of a branch: with a segment_count of 30
    // the numbers 1 to 30 pass.
    row.integer("blocked_cell_segment", segment)
        .require(one_to(size.segment_count).contains(segment), "there is no such segment");
  });
  cards.list("blocked top layers", blocked, [](Row row, BlockedCells& cells) {
    row.integer("blocked_cell_top_layer", cells.blocked_cell_top_layer);
  });
  cards.list("blocked bottom layers", blocked, [](Row row, BlockedCells& cells) {
    row.integer("blocked_cell_bottom_layer", cells.blocked_cell_bottom_layer);
  });
}

void read_withdrawal_cards(CardReader& cards, Model& model) {
  // The lambdas write through this view into the model. model.withdrawals must hold at least
  // withdrawal_count entries by now; any beyond them are left as they are.
  const auto withdrawals = model.withdrawals.first(model.dimensions.withdrawal_count);
  cards.list("withdrawal interpolation", withdrawals, [](Row row, Withdrawal& withdrawal) {
    row.word("interpolate_withdrawal_word", withdrawal.interpolate_withdrawal_on);
  });
  cards.list("withdrawal segments", withdrawals, [&](Row row, Withdrawal& withdrawal) {
    read_branch_segment(row, "IWD", model, withdrawal.IWD);
  });
  cards.list("withdrawal elevations", withdrawals, [](Row row, Withdrawal& withdrawal) {
    row.real("withdrawal_elevation", withdrawal.withdrawal_elevation)
        .keep_field_place(withdrawal.elevation_place);
  });
  cards.list("withdrawal top layers", withdrawals, [](Row row, Withdrawal& withdrawal) {
    row.integer("withdrawal_top_layer", withdrawal.withdrawal_top_layer);
  });
  cards.list("withdrawal bottom layers", withdrawals, [](Row row, Withdrawal& withdrawal) {
    row.integer("withdrawal_bottom_layer", withdrawal.withdrawal_bottom_layer);
  });
}

void read_tributary_cards(CardReader& cards, Model& model) {
  const auto tributaries = model.tributaries.first(model.dimensions.tributary_count);
  // The rule and the two elevations of one placement come on three cards here, where the end of a
  // pipe has them in one row.
  cards.list("tributary placement", tributaries, [](Row row, Tributary& tributary) {
    read_placement_rule(row, "tributary_placement_word", tributary.placement);
  });
  cards.list("tributary interpolation", tributaries, [](Row row, Tributary& tributary) {
    row.word("interpolate_tributary_word", tributary.files.interpolate_on);
  });
  cards.list("tributary segments", tributaries, [&](Row row, Tributary& tributary) {
    read_branch_segment(row, "ITR", model, tributary.ITR);
  });
  cards.list("tributary top elevations", tributaries, [](Row row, Tributary& tributary) {
    row.real("tributary_top_elevation", tributary.placement.top_elevation);
  });
  cards.list("tributary bottom elevations", tributaries, [](Row row, Tributary& tributary) {
    row.real("tributary_bottom_elevation", tributary.placement.bottom_elevation);
  });
  // This card has a row for each branch, not for each tributary, as the switch is part of the
  // inputs of a branch.
  cards.table("distributed tributaries", model.branches, [](Row row, Branch& branch) {
    row.word("distributed_tributary_switch", branch.inputs.distributed_tributary_on);
  });
}

}  // namespace

// Needs a model with its dimensions, its branches and their segments, and with the lists of
// structures, withdrawals and tributaries at full length; only the outlets and the blocked cells
// are created here.
void read_structure_cards(CardReader& cards, Model& model) {
  read_outlet_cards(cards, model);
  read_pipe_cards(cards, model);
  read_spillway_cards(cards, model);
  read_gate_cards(cards, model);
  read_pump_cards(cards, model);
  read_blocked_cell_cards(cards, model);
  read_withdrawal_cards(cards, model);
  read_tributary_cards(cards, model);
}

}  // namespace pelmaridon
