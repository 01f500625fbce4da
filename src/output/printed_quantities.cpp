/*
 * Builds lists of descriptors that pair a row of the name table with a plane of model values. The
 * lists build on one another: the active constituents are filtered by a waterbody's switches, then
 * its derived variables are appended. Values stay unscaled here, since a descriptor applies its
 * scale when a cell is read.
 */
#include "output/printed_quantities.hpp"

#include <algorithm>
#include <iterator>

namespace pelmaridon {

PrintedQuantity printed_constituent(const Model& model, int constituent) {
  // The labels are a pointer into the model, so the model must outlive the descriptor.
  return {constituent, &model.labels.constituents(constituent),
          model.constituents.constituent_concentration.slice(constituent)};
}

PrintedQuantities active_constituents(const Model& model) {
  PrintedQuantities quantities;
  for (const int JC : model.constituents.active_constituent_list) {
    quantities.push_back(printed_constituent(model, JC));
  }
  return quantities;
}

PrintedQuantities selected_constituents(const Model& model, int JW) {
  const Array<bool, 1>& selected = model.waterbodies(JW).outputs.constituent_output_switch;
  PrintedQuantities quantities = active_constituents(model);
  // The switch is looked up by constituent number, not by place in the list; the order of those
  // kept is unchanged.
  std::erase_if(quantities, [&](const PrintedQuantity& each) { return !selected(each.number); });
  return quantities;
}

PrintedQuantities selected_derived(const Model& model, int JW) {
  PrintedQuantities quantities;
  for (const int JD : model.waterbodies(JW).outputs.derived_output_list) {
    quantities.push_back(
        {JD, &model.labels.derived(JD), model.constituents.derived_constituents.slice(JD)});
  }
  return quantities;
}

// Numbers can repeat in this list: constituent 3 and derived variable 3 both carry number 3.
PrintedQuantities selected_quantities(const Model& model, int JW) {
  PrintedQuantities quantities = selected_constituents(model, JW);
  std::ranges::copy(selected_derived(model, JW), std::back_inserter(quantities));
  return quantities;
}

// Each entry refers to the compartment's own arrays, so `sediment` must outlive the result.
std::array<PrintedSediment, 4> printed_sediments(const SedimentCompartment& sediment) {
  return {{
      {sediment.SED, "SED", "Sediment", "Organic sediments, g/m^3"},
      {sediment.SEDP, "SEDP", "Sediment P", "Organic phosphorus sediments, g/m^3"},
      {sediment.SEDN, "SEDN", "Sediment N", "Organic nitrogen sediments, g/m^3"},
      {sediment.SEDC, "SEDC", "Sediment C", "Organic carbon sediments, g/m^3"},
  }};
}

std::vector<double> all_layer_heights(const Model& model) {
  std::vector<double> heights;
  for (const Waterbody& waterbody : model.waterbodies) {
    const PerLayer& own = waterbody.waterbody_layer_height;
    // Nothing marks where a waterbody ends: with 3 and then 2 heights, the second begins at index
    // 3.
    heights.insert(heights.end(), own.begin(), own.end());
  }
  return heights;
}

Record& add_title_lines(Record& record, const OutputLabels& labels) {
  for (const std::string& line : labels.title_lines) record.text(line).new_line();
  return record;
}

}  // namespace pelmaridon
