#pragma once

// What the outputs print of a cell, under which names and at which scale.

#include <array>
#include <string_view>
#include <vector>

#include "model/model.hpp"
#include "support/record.hpp"

namespace pelmaridon {

/// Degrees Celsius, with the degree sign of code page 437.
inline constexpr std::string_view temperature_unit_text = "\370C";

inline constexpr double grams_per_kilogram = 1000.0;

/// A constituent or a derived variable: its row of the name table and its values.
struct PrintedQuantity {
  int number = 0;  ///< among the constituents, or among the derived variables
  const OutputVariable* labels = nullptr;
  ConstPlane values;

  /// The value of a cell at the scale of the name table.
  double operator()(int K, int I) const { return values(K, I) * labels->output_scale; }
};

using PrintedQuantities = std::vector<PrintedQuantity>;

/// Any one constituent.
[[nodiscard]] PrintedQuantity printed_constituent(const Model& model, int constituent);

/// Every simulated constituent.
[[nodiscard]] PrintedQuantities active_constituents(const Model& model);

/// The simulated constituents that waterbody JW prints.
[[nodiscard]] PrintedQuantities selected_constituents(const Model& model, int JW);

/// The derived variables that it prints.
[[nodiscard]] PrintedQuantities selected_derived(const Model& model, int JW);

/// Those constituents, then those derived variables.
[[nodiscard]] PrintedQuantities selected_quantities(const Model& model, int JW);

/// One of the four masses of the organic sediment, and what each kind of file calls it.
struct PrintedSediment {
  const PerCell& values;
  std::string_view column_label;
  std::string_view block_label;
  std::string_view table_heading;
};

/// Organic matter, phosphorus, nitrogen and carbon.
[[nodiscard]] std::array<PrintedSediment, 4> printed_sediments(const SedimentCompartment& sediment);

/// The heights of all layers, waterbody after waterbody [m].
[[nodiscard]] std::vector<double> all_layer_heights(const Model& model);

/// Adds the title of the run, with a line end after each of its lines.
Record& add_title_lines(Record& record, const OutputLabels& labels);

}  // namespace pelmaridon
