/*
 * Prints tables of plant concentration and of the factor that holds growth back most. Two kinds of
 * table are used: over layers and segments, through write_table, and over layers and plant columns
 * of a single segment, through begin_table and write_rows. In both, a cell is a text made on
 * demand by a function, and an empty text leaves the place blank. The switches that choose the
 * groups are read here; the segments come from LayerTables.
 */
#include "output/snapshot/growth_pages.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "output/value_list.hpp"

namespace pelmaridon {
namespace {

constexpr FieldFormat two_decimals = fixed_format(LayerTables::cell_width, 2);

/// The letter and the value of the smallest factor; of equal ones, the first.
std::string limiting_factor(std::string_view letters, const std::array<double, 4>& factors) {
  // Letters and factors are matched by position, so both must be in the same order. Factors 0.8,
  // 0.3, 0.3, 0.9 with "PNCL" give N and 0.3000, as min_element returns the first of equals.
  const auto smallest = std::ranges::min_element(factors);
  const auto position = static_cast<std::size_t>(smallest - factors.begin());
  return Record().text(letters.substr(position, 1), 2).fixed(*smallest, 8, 4).str();
}

/// Layer KT holds the plant columns from the surface on, a deeper one those that root no higher.
void write_plant_columns(LayerTables& tables, const Model& model, int KT, int I, int group) {
  const MacrophyteState& plants = model.macrophytes;
  const MacrophyteLimitations& limits = plants.limitations;
  const int KB = model.grid.segment_bottom_layer(I);
  std::vector<int> beds;
  // A column is named by the layer J of its bed, from the surface layer of this segment down to
  // its bottom.
  for (const int J : Range{model.surface.KTI(I), KB}) beds.push_back(J);
  const auto write_rows = [&](const LayerTables::CellText& cell) {
    tables.write_rows(beds, KB,
                      [&](int K, int J) { return K == KT || J >= K ? cell(K, J) : std::string(); });
  };

  tables.begin_table(
      {.tail = "     Macrophyte Group #" + std::to_string(group) + " Columns g/m^3"});
  tables.write(Record().skip(7).text("Segment   ").integer(I, 8));
  write_rows([&](int K, int J) {
    return two_decimals.print(plants.macrophyte_column_concentration(J, K, I, group));
  });

  // No new begin_table here: the limitations go under the caption of the concentrations and keep
  // its quantity name.
  Record heading;
  heading.skip(7).text("Macrophyte Group #").integer(group);
  tables.write(heading.text(" Limitation Segment   ").integer(I, 8));
  write_rows([&](int K, int J) {
    // The nutrients are those of the cell and equal for all columns of a row; only light depends
    // on J.
    return limiting_factor("PNCL", {limits.phosphorus(K, I, group), limits.nitrogen(K, I, group),
                                    limits.carbon(K, I, group), limits.light(J, K, I, group)});
  });
}

void write_limiting_factors(LayerTables& tables, const std::string& family, int group,
                            const ProducerLimitations& limits) {
  const LayerTables::Caption caption{
      .day_text = "    Julian Date",
      .tail = "    " + family + " group " + std::to_string(group) + " limiting factor",
  };
  tables.write_table(caption, [&](int K, int I) {
    // Silica takes the third place that carbon has for macrophytes, hence the S among the letters.
    return limiting_factor("PNSL", {limits.phosphorus(K, I, group), limits.nitrogen(K, I, group),
                                    limits.silica(K, I, group), limits.light(K, I, group)});
  });
}

}  // namespace

void write_macrophyte_pages(LayerTables& tables, const Model& model, const Waterbody& waterbody) {
  for (const int group : waterbody.macrophytes.numbers()) {
    if (!waterbody.macrophytes(group).macrophyte_output_on) continue;
    tables.write_table({.tail = "     Macrophyte Group #" + std::to_string(group) + " g/m^3"},
                       two_decimals, model.macrophytes.macrophyte_concentration.slice(group));
    for (const int I : tables.segments()) {
      write_plant_columns(tables, model, waterbody.waterbody_surface_layer, I, group);
    }
  }
}

void write_limiting_factor_pages(LayerTables& tables, const Model& model,
                                 const Waterbody& waterbody) {
  for (const int group : one_to(model.dimensions.algal_group_count)) {
    // Algae are switched for the whole model, epiphyton below for each waterbody.
    if (!model.groups.algae(group).algal_limits_on) continue;
    write_limiting_factors(tables, "Algal", group, model.constituents.algal_limitations);
  }
  for (const int group : one_to(model.dimensions.epiphyton_group_count)) {
    if (!waterbody.epiphyton(group).epiphyton_output_switch) continue;
    write_limiting_factors(tables, "Epiphyton", group, model.epiphyton.limitations);
  }
}

}  // namespace pelmaridon
