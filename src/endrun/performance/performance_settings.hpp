#pragma once

#include <vector>

#include "model/model.hpp"
#include "setup/card_reader.hpp"
#include "support/directory.hpp"

namespace pelmaridon {

/// How the values of one quantity are sorted into classes, in the unit in which it is printed.
struct ClassSettings {
  bool on = false;
  double width = 0;
  double top = 0;  ///< the lower bound of the first class
  int number = 0;  ///< of a constituent or a derived variable
};

/// What "hm_envirprf.npt" asks for.
struct PerformanceSettings {
  int envrprf_class_count = 1;

  /// Samples are taken only on these days and in these segments, the ends included.
  bool envrprf_window_switch = false;
  double envrprf_start_day = 0;
  double envrprf_end_day = 0;
  int envrprf_first_segment = 0;
  int envrprf_last_segment = 0;

  ClassSettings velocity;
  ClassSettings temperature;
  ClassSettings depth;
  std::vector<ClassSettings> envrprf_constituent_list;  ///< those that are on, in rising order
  std::vector<ClassSettings> envrprf_derived_list;      ///< likewise
};

/// The ranges of the numeric fields of "hm_envirprf.npt".
FieldTable performance_file_ranges();

/// Reads "hm_envirprf.npt", and gives `model.envrprf` its empty classes. A restart file can be read
/// only after that.
[[nodiscard]] PerformanceSettings read_performance_settings(Model& model,
                                                            const Directory& directory);

}  // namespace pelmaridon
