#pragma once

#include "endrun/habitat/habitat_settings.hpp"
#include "model/loop_cursors.hpp"
#include "output/file_set.hpp"

namespace pelmaridon {

/// How much water suits each species of fish: a file for the whole model, one for each waterbody
/// and one for each branch.
class HabitatVolumes {
 public:
  HabitatVolumes(const Model& model, const HabitatSettings& settings, FileSet& files);

  /// Sorts the cells as they are now, renews `habitat_species_index`, and writes the day's rows
  /// unless `rows` is false.
  void write(Model& model, bool rows = true);

 private:
  struct Region {
    OutputFile* file = nullptr;
    Array<double, 1> habitat_volume;  ///< of each species; they may overlap [m3]
    double water_volume = 0;          ///< [m3]

    /// Writes the volumes summed so far when `write` is true, and begins the sums anew.
    void take_row(double JDAY, bool write);
  };

  void sort_cells(Model& model, const LoopCursors& at);

  List<FishSpecies> species_;
  Region whole_model_;
  List<Region> waterbodies_;
  List<Region> branches_;
};

}  // namespace pelmaridon
