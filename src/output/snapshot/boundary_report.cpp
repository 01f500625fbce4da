/*
 * Lays out the flows across the edges of a waterbody as labelled lines on a snapshot page. Each
 * add function prints one section from values the model already holds, and add_boundary_report
 * fixes their order. Sections share the Page and simply append to it, so moving a call moves its
 * text. Labels, indents and list layouts depend on one another: the lists run over to further
 * lines whose indent equals the width of the label before them.
 */
#include "output/snapshot/boundary_report.hpp"

#include <string_view>

#include "output/printed_quantities.hpp"
#include "output/value_list.hpp"

namespace pelmaridon {
namespace {

// The indent is that of the first value: a line indent of 5 and a label of 28 characters make 33.
// A longer label needs a larger indent here, or the lines that run over no longer stand under the
// first.
constexpr ListLayout layer_numbers{.format = integer_format(7), .per_line = 12, .indent = 33};
// Width, count per line and indent must equal those of layer_numbers, so that each flow stands
// below its layer.
constexpr ListLayout layer_flows{.format = fixed_format(7, 2), .per_line = 12, .indent = 33};
// Here 5 of line indent and 19 of label make 24.
constexpr Wrap tributary_wrap{.per_line = 11, .indent = 24};

void add_flow(Page& page, std::string_view label, double flow) {
  page.line(5, label).fixed(flow, 8, 2).text(" m^3/sec");
}

void add_temperature(Page& page, std::string_view label, double temperature) {
  page.line(5, label).fixed(temperature, 8, 2).skip(1).text(temperature_unit_text);
}

void add_branch_inflows(Page& page, const Model& model, const Waterbody& waterbody) {
  page.gap().line(1, "Inflows");
  page.line(3, "Upstream inflows");
  for (const int JB : waterbody.branches()) {
    // Branches without an inflow at their upper end are left out, though the heading above is
    // printed in any case.
    if (!model.branches(JB).upstream.flow_boundary) continue;
    const BranchFlowState& flows = model.branches(JB).flows;
    page.line(5, "Branch ").integer(JB);
    Record& layers = page.line(5, "  Layer       [KQIN] = ");
    layers.integer(flows.branch_inflow_top_layer)
        .text("-")
        .integer(flows.branch_inflow_bottom_layer);
    add_flow(page, "  Inflow       [QIN] =", flows.QIN);
    add_temperature(page, "  Temperature  [TIN] =", flows.TIN);
  }
  // A second pass over the branches, so that all upstream inflows come before the first
  // distributed tributary. The heading is inside the loop and is repeated for each branch that has
  // one.
  for (const int JB : waterbody.branches()) {
    const BranchBoundaryInputs& inputs = model.branches(JB).inputs;
    if (!inputs.distributed_tributary_on) continue;
    page.gap().line(3, "Distributed Tributaries");
    page.line(5, "Branch ").integer(JB);
    add_flow(page, "  Inflow      [QDTR] =", inputs.QDTR);
    add_temperature(page, "  Temperature [TDTR] =", inputs.TDTR);
  }
}

void add_tributaries(Page& page, const Model& model) {
  const int count = model.dimensions.step_tributary_count;
  if (count == 0) return;
  // The entries of the first line are printed at more length than those that run over.
  const auto list = [&](std::string_view label, const auto& add_entry) {
    page.line(5, label).list(1, count, tributary_wrap, [&](Record& line, int JT) {
      // Tells an entry which line it is on: with 13 tributaries, 1 to 11 are on the first line and
      // 12 and 13 on the second.
      add_entry(line, model.tributaries(JT), JT <= tributary_wrap.per_line);
    });
  };

  page.gap().line(3, "Tributaries");
  list("Segment     [ITR] =",
       [](Record& line, const Tributary& each, bool) { line.integer(each.ITR, 8); });
  list("Layer      [KTWB] = ", [](Record& line, const Tributary& each, bool first_line) {
    line.integer(each.tributary_top_layer).text("-").integer(each.tributary_bottom_layer);
    // Entries of the first line are followed by two blanks, later ones by none.
    line.skip(first_line ? 2 : 0);
  });
  // Two decimals on the first line, one on the lines that run over; the width stays 8, so the
  // columns hold.
  list("Inflow      [QTR] =", [](Record& line, const Tributary& each, bool first_line) {
    line.fixed(each.QTR, 8, first_line ? 2 : 1);
  });
  list("Temperature [TTR] =", [](Record& line, const Tributary& each, bool first_line) {
    line.fixed(each.TTR, 8, first_line ? 2 : 1);
  });
}

void add_structure_outflows(Page& page, const Model& model, const Waterbody& waterbody) {
  constexpr ListLayout outlet_flows{.format = fixed_format(8, 2), .per_line = 11, .indent = 15};
  page.gap().line(1, "Outflows");
  for (const int JB : waterbody.branches()) {
    const Branch& branch = model.branches(JB);
    // Only a branch that ends in a flow boundary has outlets to report; the others leave no trace
    // on the page.
    if (!branch.downstream.flow_boundary) continue;
    page.line(3, "Structure outflows [QSTR]");
    add_values(page.line(3, "  Branch ").integer(JB).text(" = "), outlet_flows,
               one_to(branch.branch_outlet_count), [&](int n) { return branch.outlets(n).QSTR; });
    // The total is the model's own figure, not a sum of the structure flows printed above it.
    page.gap()
        .line(3, "Total outflow [QOUT] =")
        .fixed(branch.flows.outflow.flow, 8, 2)
        .text(" m^3/s");

    // From the surface layer of the waterbody to the bottom of the last segment of the branch.
    // Numbers and flows are printed over this one range, which keeps them in step.
    const Range layers =
        model.grid.wet_layers(waterbody.waterbody_surface_layer, branch.branch_downstream_segment);
    page.line(5, "Outlets");
    add_values(page.line(5, "  Layer             [KOUT] ="), layer_numbers, layers);
    add_values(page.line(7, "Outflow (m^3/sec) [QOUT] ="), layer_flows, layers, branch.flows.QOUT);
  }
}

void add_withdrawal(Page& page, const Model& model, const Withdrawal& withdrawal) {
  // The segment printed is the one wet_segment returns for IWD, which need not be IWD itself.
  const int segment = model.branches(withdrawal.withdrawal_branch).wet_segment(withdrawal.IWD);
  page.line(5, "Withdrawals");
  page.line(5, "  Segment            [IWD] =").integer(segment, 7);
  page.line(5, "  Outflow (m^3/sec)  [QWD] =").fixed(withdrawal.QWD, 7, 2);

  // Without flow the zone is not asked for, and a default range takes its place in both lists.
  const bool shut = withdrawal.QWD == 0;
  const Range zone = shut ? Range{} : withdrawal.zone();
  // True for exactly 12 layers, not for 11 or 13; a gap then follows each of the two lists.
  const bool fills_one_line = zone.size() == layer_numbers.per_line;
  add_values(page.line(5, "  Layer              [KWD] ="), layer_numbers, zone);
  if (fills_one_line) page.gap();
  Record& flows = page.line(5, "  Outflow (m^3/sec)  [QSW] =");
  add_values(flows, layer_flows, zone, withdrawal.QSW);
  // Puts a single 0.00 on the flow line of a shut withdrawal.
  if (shut) flows.fixed(withdrawal.QWD, 7, 2);
  if (fills_one_line) page.gap();
}

void add_inflow_concentrations(Page& page, const Model& model, const Waterbody& waterbody) {
  const auto add = [&](std::string_view kind, int number, std::string_view symbol,
                       const InflowFiles& files, const PerConstituent& concentration) {
    // Comes before the heading, so an inflow without constituents prints nothing.
    if (files.constituent_list.empty()) return;
    page.line(3, kind).integer(number).text(symbol);
    for (const int JC : files.constituent_list) {
      const ConstituentLabels& labels = model.labels.constituents(JC);
      // The name is padded to 18 and the sign set by a tab, so the equals signs line up whatever
      // the length of the name.
      Record& line = page.line(5, "").padded(labels.short_name, 18).tab(25).text("=");
      // Indexed by the number of the constituent, not by its place in the list.
      line.fixed(concentration(JC), 9, 3).skip(1).text(labels.mass_unit);
    }
  };

  // The "1" in the first column tells a line printer to begin a new page.
  page.gap().line(0, "1Constituent Inflow Concentrations");
  for (const int JB : waterbody.branches()) {
    const Branch& branch = model.branches(JB);
    const BranchBoundaryInputs& inputs = branch.inputs;
    if (branch.upstream.flow_boundary) {
      add("Branch ", JB, " [CIN]", inputs.inflow_files, branch.flows.CIN);
    }
    if (inputs.distributed_tributary_on) {
      add("Distributed tributary ", JB, " [CDT]", inputs.distributed_tributary_files, inputs.CDT);
    }
  }
  // Runs over tributary_count, whereas add_tributaries uses step_tributary_count; the two sections
  // may list different numbers of tributaries.
  for (const int JT : one_to(model.dimensions.tributary_count)) {
    add("Tributary ", JT, " [CTR]", model.tributaries(JT).files, model.tributaries(JT).CTR);
  }
}

void add_surface_flows(Page& page, const Model& model, const Waterbody& waterbody) {
  // Prints one quantity for all branches; value_of picks it from a branch, so the caller can also
  // change its sign.
  const auto list = [&](std::string_view heading, const FieldFormat& format, std::string_view unit,
                        const auto& value_of) {
    page.line(3, heading);
    for (const int JB : waterbody.branches()) {
      Record& line = page.line(3, "  Branch ").integer(JB).text(" = ");
      line.number(value_of(model.branches(JB)), format).text(unit);
    }
  };

  // Returns before the heading, so that it never stands alone.
  if (!waterbody.evaporation_on && !waterbody.precipitation_on) return;
  page.gap().line(0, "Surface calculations");
  if (waterbody.evaporation_on) {
    list("Evaporation rate [EV]", exponent_format(10, 3), " m^3/s",
         [](const Branch& branch) { return branch.flows.EV; });
    list("Cumulative evaporation [VOLEV]", fixed_format(0, 1), " m^3",
         [](const Branch& branch) { return -branch.volumes.VOLEV; });
  }
  if (waterbody.precipitation_on) {
    list("Precipitation [PR]", fixed_format(8, 6), " m/s",
         [](const Branch& branch) { return branch.inputs.PR; });
  }
}

void add_external_heads(Page& page, const Model& model, const Waterbody& waterbody) {
  // The first end with an external head prints the heading and clears the flag, which add holds by
  // reference. If no branch has such an end, the section is absent.
  bool heading_due = true;
  const auto add = [&](int JB, const BranchEnd& end, std::string_view label) {
    if (!end.external_head) return;
    if (heading_due) page.gap().line(1, "External head boundary elevations").new_line();
    heading_due = false;
    page.line(3, "Branch ").integer(JB);
    page.line(5, label).fixed(end.elevation, 8, 3).text(" m");
  };
  for (const int JB : waterbody.branches()) {
    add(JB, model.branches(JB).upstream, "Upstream elevation   [ELUH] =");
    add(JB, model.branches(JB).downstream, "Downstream elevation [ELDH] =");
  }
}

}  // namespace

void add_boundary_report(Page& page, const Model& model, const Waterbody& waterbody) {
  add_branch_inflows(page, model, waterbody);
  add_tributaries(page, model);
  add_structure_outflows(page, model, waterbody);
  // Not filtered by waterbody, so in a model with several waterbodies the same withdrawals appear
  // in the report of each.
  for (const Withdrawal& each : model.step_withdrawals()) add_withdrawal(page, model, each);
  if (model.options.constituents_active) add_inflow_concentrations(page, model, waterbody);
  add_surface_flows(page, model, waterbody);
  add_external_heads(page, model, waterbody);
}

}  // namespace pelmaridon
