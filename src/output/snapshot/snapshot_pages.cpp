/*
 * Prints the part of a snapshot that runs segment by segment and cell by cell. One LayerTables
 * object holds the listed segments that remain once the dry head is dropped, and the surface lists
 * take their columns from it, so both show the same segments. Switches and selections in the model
 * decide which tables follow, and a run without constituents ends after the hydrodynamic ones. The
 * helpers hand the tables a caption, a number format and a function of layer and segment, from
 * which the tables draw their values.
 */
#include "output/snapshot/snapshot_pages.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "output/listed_segments.hpp"
#include "output/printed_quantities.hpp"
#include "output/snapshot/growth_pages.hpp"
#include "output/snapshot/layer_tables.hpp"
#include "output/snapshot/page.hpp"
#include "output/value_list.hpp"

namespace pelmaridon {
namespace {

constexpr FieldFormat two_decimals = fixed_format(LayerTables::cell_width, 2);

/// The listed segments without those at the dry head of the first branch. The last always stays.
std::vector<int> printed_segments(const Model& model, const Waterbody& waterbody) {
  const std::vector<int>& listed = waterbody.outputs.snapshot.segments;
  const Branch& branch = model.branches(waterbody.waterbody_first_branch);
  std::size_t first = 0;
  // With segments 2, 4, 6 and 8 listed and CUS at 5, `first` moves to 1 and then 2, which leaves 6
  // and 8. The loop stops before the last entry, so a list of one segment passes unchanged even if
  // that segment is dry.
  for (std::size_t n = 0; n + 1 < listed.size(); ++n) {
    if (listed[n] < branch.CUS) first = n + 1;
    // Once the next listed segment lies past the end of the first branch, the rest of the list is
    // kept as it stands.
    if (listed[n + 1] > branch.branch_downstream_segment) break;
  }
  return {listed.begin() + static_cast<std::ptrdiff_t>(first), listed.end()};
}

Record surface_pages(const Model& model, const Waterbody& waterbody,
                     const std::vector<int>& segments) {
  Page page;
  const auto add = [&](std::string_view title, bool numbered, int decimals, const auto& value) {
    // The title ends its own line and the next `page.line` begins another, which leaves an empty
    // line under the title.
    page.gap().line(10, title).new_line();
    if (numbered) add_values(page.line(2, ""), {integer_format(10)}, segments);
    add_values(page.line(numbered ? 2 : 3, ""), {fixed_format(10, decimals)}, segments, value);
  };

  add("Water Surface, m", true, 3, [&](int I) {
    // Z is measured downwards from the top of the surface layer, and the cosine turns it from the
    // sloped axis of the branch to the vertical. A top at 100 m with Z = 0.5 and a cosine of 1
    // gives 99.5 m.
    const double cosine = branch_around(model, I).branch_slope_cosine;
    return model.grid.layer_top_elevation(waterbody.waterbody_surface_layer, I) -
           model.surface.Z(I) * cosine;
  });
  add("Water Surface Deviation (positive downwards), m", true, 4, model.surface.Z);
  if (waterbody.ice.waterbody_ice_computation) add("Ice Thickness, m", false, 3, model.heat.ICETH);
  if (model.options.oxygen_active) {
    add("Sediment Oxygen Demand, g/m^2/day", false, 3,
        [&](int I) { return model.sediment.SOD(I) * seconds_per_day; });
  }
  return page.record();
}

/// The first variable is a count, and the terms of the momentum balance are shown over one step.
double hydrodynamic_value(const Model& model, int variable, double value) {
  constexpr int first_momentum_term = 7;
  if (variable == 1) return std::trunc(value);
  // These terms skip the scale of their label: with DLT = 60, a term of 0.001 prints as 0.06.
  // Variables 2 to 6 take the scale instead.
  if (variable >= first_momentum_term) return value * model.time.DLT;
  return value * model.labels.hydrodynamic(variable).output_scale;
}

void write_hydrodynamic_tables(LayerTables& tables, const Model& model, int JW) {
  for (const int variable : one_to(hydrodynamic_variable_count)) {
    if (!model.waterbodies(JW).outputs.hydro_output_switch(variable)) continue;
    const OutputVariable& labels = model.labels.hydrodynamic(variable);
    const PerCell& values = hydrodynamic_variable(model, variable);
    tables.write_table(
        {.day_text = "    Julian day = ", .tail = "   " + labels.output_name}, labels.output_format,
        [&](int K, int I) { return hydrodynamic_value(model, variable, values(K, I)); });
  }
}

void write_quantity_tables(LayerTables& tables, const PrintedQuantities& quantities,
                           const std::string& before_name) {
  for (const PrintedQuantity& each : quantities) {
    tables.write_table({.tail = before_name + each.labels->output_name}, each.labels->output_format,
                       each);
  }
}

void write_bed_tables(LayerTables& tables, const Model& model, const Waterbody& waterbody) {
  if (waterbody.outputs.sediment_output_on) {
    for (const PrintedSediment& sediment : printed_sediments(model.sediment)) {
      tables.write_table({.tail = "     " + std::string(sediment.table_heading)}, two_decimals,
                         sediment.values);
    }
  }
  // The heading is the same for every group, so the order of the tables is that of the groups,
  // less those switched off.
  for (const int group : one_to(model.dimensions.epiphyton_group_count)) {
    if (!waterbody.epiphyton(group).epiphyton_output_switch) continue;
    tables.write_table({.tail = "     Epiphyton, g/m^2"}, two_decimals,
                       model.epiphyton.EPI.slice(group));
  }
}

}  // namespace

void write_snapshot_pages(OutputFile& file, const Model& model, int JW, int bottom_layer) {
  const Waterbody& waterbody = model.waterbodies(JW);
  // The tables have to exist before the surface lists, which borrow their segments.
  LayerTables tables(file, model, JW, printed_segments(model, waterbody), bottom_layer);
  file.write(surface_pages(model, waterbody, tables.segments()));
  write_hydrodynamic_tables(tables, model, JW);
  if (!model.options.constituents_active) return;

  write_quantity_tables(tables, selected_constituents(model, JW), "   ");
  write_quantity_tables(tables, selected_derived(model, JW), "    ");
  write_bed_tables(tables, model, waterbody);
  write_macrophyte_pages(tables, model, waterbody);
  write_limiting_factor_pages(tables, model, waterbody);
}

}  // namespace pelmaridon
