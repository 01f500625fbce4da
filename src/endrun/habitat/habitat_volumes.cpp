/*
 * Sums the volume of water, and the part of it that suits each species of fish, for the whole
 * model, each waterbody and each branch. The constructor plans one file for each of these regions.
 * A call of `write` clears the marks of the cells, goes once through the wet cells of each branch,
 * adding each cell to its three regions, and then has every region take its row. Taking a row also
 * sets the sums back to 0, so that the next call starts afresh.
 */
#include "endrun/habitat/habitat_volumes.hpp"

#include <array>
#include <string>
#include <utility>

#include "output/day_field.hpp"

namespace pelmaridon {
namespace {

constexpr DayField day_field{.width = 10, .decimals = 3};

Record header(const List<FishSpecies>& species, const Record& region_line) {
  constexpr int first_limit_column = 25;
  Record lines;
  lines.item("Fish habitat analysis: PELMARIDON model results").new_line();
  // For the whole model this line is empty but still there, so the headers of all regions have the
  // same number of lines.
  lines.text(region_line.str()).new_line();
  lines.item("Species, Temperature minimum, Temperature maximum, Dissolved oxygen minimum");
  for (const FishSpecies& fish : species) {
    lines.new_line().text(fish.species_name).text(",").tab(first_limit_column);
    lines.fixed(fish.species_temperature_minimum, 8, 2).text(",");
    lines.fixed(fish.species_temperature_maximum, 8, 2).text(",");
    lines.fixed(fish.species_oxygen_minimum, 8, 2);
  }
  lines.new_line(2).text("JDAY,");
  // Two headings for each species, in the order in which `take_row` writes its two values.
  for (const FishSpecies& fish : species) {
    lines.text("%VOL-").text(fish.species_name).text(",");
    lines.text("HAB-VOL(m3)-").text(fish.species_name).text(",");
  }
  return lines;
}

bool suits(const FishSpecies& fish, const Model& model, int K, int I) {
  const double T = model.heat.T2(K, I);
  // Both limits are excluded: between 10 and 20 deg C, water of exactly 20 does not suit. In this
  // negated form a NaN temperature is turned down as well.
  if (!(T > fish.species_temperature_minimum && T < fish.species_temperature_maximum)) return false;
  // Without simulated oxygen the temperature alone decides, and the concentration is not looked
  // up.
  if (!model.options.oxygen_active) return true;
  const int DO = model.layout.dissolved_oxygen_index;
  return model.constituents.constituent_concentration(K, I, DO) > fish.species_oxygen_minimum;
}

}  // namespace

HabitatVolumes::HabitatVolumes(const Model& model, const HabitatSettings& settings, FileSet& files)
    : species_(settings.species),
      waterbodies_(model.waterbodies.size()),
      branches_(model.branches.size()) {
  // Each region keeps a pointer to the file that `files` returns, so the file set has to outlive
  // this object and leave its files in place.
  const auto plan = [&](std::string name, const Record& region_line) {
    return Region{.file = &files.add({.name = std::move(name),
                                      .header = header(species_, region_line),
                                      .judge = day_field.cut_after_restart(
                                          model.time, model.outputs.time_series)}),
                  .habitat_volume = Array<double, 1>(species_.size())};
  };
  whole_model_ = plan(settings.habitat_summary_name, Record());
  for (const int JW : model.waterbodies.numbers()) {
    waterbodies_(JW) = plan("fish_habitat_wb" + std::to_string(JW) + ".opt",
                            Record().item("FOR WATERBODY:").item(JW));
    for (const int JB : model.waterbodies(JW).branches()) {
      branches_(JB) = plan("fish_habitat_br" + std::to_string(JB) + ".opt",
                           Record().item("FOR BRANCH:").item(JB));
    }
  }
}

void HabitatVolumes::write(Model& model, bool rows) {
  const double JDAY = model.time.JDAY;
  // Without this, a cell that has fallen dry or no longer suits any species would keep its mark
  // from an earlier call.
  model.habitat_species_index.fill(no_habitat_index);
  for (const LoopCursors at : each_branch(model)) sort_cells(model, at);

  // Rows are taken only after all branches are sorted, because the sums of a waterbody and of the
  // whole model gather cells from several branches.
  whole_model_.take_row(JDAY, rows);
  for (const int JW : model.waterbodies.numbers()) {
    waterbodies_(JW).take_row(JDAY, rows);
    for (const int JB : model.waterbodies(JW).branches()) branches_(JB).take_row(JDAY, rows);
  }
}

void HabitatVolumes::sort_cells(Model& model, const LoopCursors& at) {
  const std::array regions{&whole_model_, &waterbodies_(at.JW), &branches_(at.JB)};
  for (const int I : at.segments()) {
    for (const int K : model.grid.wet_layers(at.KT, I)) {
      const double volume = model.geometry.cell_volume(K, I);
      // Counted whether or not a species can live in the cell, as this is the whole that the
      // percentages refer to.
      for (Region* region : regions) region->water_volume += volume;
      // The first species comes last, so that it is the one the cell is marked with.
      for (const int n : species_.numbers().reversed()) {
        if (!suits(species_(n), model, K, I)) continue;
        // A cell that suits species 1 and 3 adds its full volume to both and ends up marked 1, so
        // the percentages of a row can add up to more than 100.
        for (Region* region : regions) region->habitat_volume(n) += volume;
        model.habitat_species_index(K, I) = n;
      }
    }
  }
}

void HabitatVolumes::Region::take_row(double JDAY, bool write) {
  if (write) {
    Record row = day_field.line(JDAY);
    row.text(",");
    for (const double volume : habitat_volume) {
      // A region without water gives 0 percent instead of a division by zero; 250 m3 out of 1000
      // m3 gives 25.00.
      const double fraction = water_volume != 0 ? volume / water_volume : 0.0;
      row.fixed(100.0 * fraction, 8, 2).text(",").exponent(volume, 12, 4).text(",");
    }
    file->write(row);
  }
  // Done also when no row is written, or the volumes of that call would be added to the next row.
  habitat_volume.fill(0.0);
  water_volume = 0;
}

}  // namespace pelmaridon
