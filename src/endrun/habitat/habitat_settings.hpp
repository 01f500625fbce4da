#pragma once

#include <string>
#include <vector>

#include "model/model.hpp"
#include "setup/card_reader.hpp"
#include "support/directory.hpp"

namespace pelmaridon {

/// The water that a species of fish can live in. The limits themselves do not belong to it.
struct FishSpecies {
  std::string species_name;
  double species_temperature_minimum = 0;  ///< [deg C]
  double species_temperature_maximum = 0;  ///< [deg C]
  double species_oxygen_minimum = 0;       ///< counts only while oxygen is simulated [g/m3]
};

/// A segment, and the waterbody whose surface layer it has.
struct WaterbodySegment {
  int I = 0;
  int JW = 0;
};

/// What "hm_habitat.npt" asks for.
struct HabitatSettings {
  List<FishSpecies> species;
  std::string habitat_summary_name;

  std::vector<WaterbodySegment> quality_segments;  ///< empty unless oxygen is simulated
  int surface_layer_count = 0;  ///< under the surface layer, that its averages take in
  std::string habitat_column_name;
  std::string habitat_surface_name;
  std::string habitat_sediment_name;
};

/// The ranges of the numeric fields of "hm_habitat.npt".
FieldTable habitat_file_ranges();

/// Reads "hm_habitat.npt". What this model makes no use of has to be there, but is not checked. A
/// value beyond the range of its field is warned of to `warnings`, when given, with its place.
[[nodiscard]] HabitatSettings read_habitat_settings(const Model& model, const Directory& directory,
                                                    InputWarnings* warnings = nullptr);

/// Whether the sediment masses are written: oxygen is simulated, and some waterbody has sediment.
[[nodiscard]] bool reports_sediment_masses(const Model& model);

}  // namespace pelmaridon
